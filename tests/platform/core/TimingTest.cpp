// Delayed calls by name and routines: which frame they run in.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;

int g_totalCalls = 0;  // outlives the components, for calls that must never reach a destroyed one

struct Caller : Behaviour {
    std::vector<int> calls;  // frame numbers
    std::vector<std::string> order;
    // Invoke finds methods by these registered names; a name missing here makes it throw.
    Caller() {
        RegisterMethod("MoveMap", &Caller::MoveMap);
        RegisterMethod("NextGame", &Caller::NextGame);
    }
    void MoveMap() {
        ++g_totalCalls;
        calls.push_back(Time::frameCount);
        order.push_back("MoveMap");
    }
    void NextGame() { order.push_back("NextGame"); }
};

TEST_F(EngineTest, DelayedCallRunsInTheFirstFrameItsScaledDelayHasPassed) {
    struct Case {
        float delay;
        float frame;
        float timeScale;
        int expectedFrame;  // frames counted from the one after the call
    };
    // A call runs in the first frame whose scaled time reaches the delay. With frames of 0.1 s, a
    // delay of 0.25 s is passed in frame 3. At half speed each frame adds 0.05 s, so 0.2 s takes 4
    // frames. A delay of zero still waits for the next frame. The 1/60 row adds sixty rounded
    // steps and must land on frame 60, not 61.
    const Case cases[] = {
        {0.0f, 0.1f, 1, 1},       {0.1f, 0.1f, 1, 1},    {0.3f, 0.1f, 1, 3},  {0.25f, 0.1f, 1, 3},
        {1.0f, 1.0f / 60, 1, 60}, {0.2f, 0.1f, 0.5f, 4}, {5.0f, 0.5f, 1, 10},
    };
    for (const Case& c : cases) {
        // Without this, the new engine would be constructed while the old one still exists. Each
        // engine counts frames from the start, which is why the recorded frame can be compared
        // directly.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        auto& caller = GameObject::Create("c").AddComponent<Caller>();
        Time::timeScale = c.timeScale;
        caller.Invoke("MoveMap", c.delay);
        // The three extra frames would reveal a call that runs twice.
        for (int i = 0; i < c.expectedFrame + 3; ++i) {
            Tick(1, c.frame);
        }
        ASSERT_EQ(caller.calls.size(), 1u) << "delay " << c.delay;
        EXPECT_EQ(caller.calls[0], c.expectedFrame) << "delay " << c.delay << " frame " << c.frame;
    }
}

TEST_F(EngineTest, CancelInvokeDropsEveryPendingCallOfThatComponentOnly) {
    auto& a = GameObject::Create("a").AddComponent<Caller>();
    auto& b = GameObject::Create("b").AddComponent<Caller>();
    a.Invoke("MoveMap", 0.1f);
    a.Invoke("NextGame", 0.2f);
    b.Invoke("MoveMap", 0.1f);
    EXPECT_TRUE(a.IsInvoking("MoveMap"));
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking("MoveMap"));
    // One second in total, well past the longest delay of 0.2 s, so a call that survived the
    // cancel would show.
    Tick(20, 0.05f);
    EXPECT_TRUE(a.order.empty());
    EXPECT_EQ(b.order, (std::vector<std::string>{"MoveMap"}));
}

TEST_F(EngineTest, CallsDueTogetherRunInDueOrderAndACallCanCancelTheRest) {
    // Stop cancels from inside a running call, while other calls due in the same frame are still
    // waiting.
    struct Chain : Caller {
        Chain() { RegisterMethod("Stop", &Chain::Stop); }
        void Stop() {
            order.push_back("Stop");
            CancelInvoke();
        }
    };
    auto& c = GameObject::Create("c").AddComponent<Chain>();
    // Added out of order on purpose. Sorted by due time they are MoveMap at 0.01, Stop at 0.03,
    // MoveMap at 0.04 and NextGame at 0.05. All fall within the single 0.1 s frame, and Stop drops
    // the last two.
    c.Invoke("NextGame", 0.05f);
    c.Invoke("MoveMap", 0.01f);
    c.Invoke("Stop", 0.03f);
    c.Invoke("MoveMap", 0.04f);
    Tick(1, 0.1f);
    EXPECT_EQ(c.order, (std::vector<std::string>{"MoveMap", "Stop"}));
}

TEST_F(EngineTest, UnknownMethodNameIsAnError) {
    auto& c = GameObject::Create("c").AddComponent<Caller>();
    EXPECT_THROW(c.Invoke("SetScale", 1.0f), std::invalid_argument);
    EXPECT_FALSE(c.HasMethod("SetScale"));
}

TEST_F(EngineTest, DelayedCallOfADestroyedComponentNeverRuns) {
    auto& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("MoveMap", 0.1f);
    // The object goes at the end of the first frame, when 0.05 s have passed, so it is gone before
    // the call falls due at 0.1 s.
    Object::Destroy(c.gameObject());
    // Other tests in the same process raise this counter too, so it starts again from zero.
    g_totalCalls = 0;
    Tick(10, 0.05f);
    EXPECT_EQ(g_totalCalls, 0);
}

TEST_F(EngineTest, InvokeRepeatingRepeatsUntilCancelled) {
    auto& c = GameObject::Create("c").AddComponent<Caller>();
    c.InvokeRepeating("MoveMap", 0.1f, 0.2f);
    Tick(10, 0.1f);  // times 0.1, 0.3, 0.5, 0.7, 0.9
    // The first call comes after 0.1 s and the rest 0.2 s apart, which is every second frame of
    // 0.1 s.
    EXPECT_EQ(c.calls, (std::vector<int>{1, 3, 5, 7, 9}));
    c.CancelInvoke("MoveMap");
    Tick(10, 0.1f);
    EXPECT_EQ(c.calls.size(), 5u);
}

struct Waiter : Behaviour {
    std::vector<std::pair<std::string, int>> marks;  // (label, frame)
    bool flag = false;
    // Static, so it can still be read after the component that owned the routine has been
    // destroyed.
    static inline int resumed = 0;
    Routine Seconds(float s) {
        marks.emplace_back("start", Time::frameCount);
        co_await WaitForSeconds{s};
        ++resumed;
        marks.emplace_back("after", Time::frameCount);
    }
    Routine Frames() {
        co_await NextFrame{};
        marks.emplace_back("next1", Time::frameCount);
        co_await NextFrame{};
        marks.emplace_back("next2", Time::frameCount);
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        marks.emplace_back("flag", Time::frameCount);
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

TEST_F(EngineTest, RoutinesResumeAtTheRightFrame) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    Tick(1, 0.1f);  // frame 1
    // Started at 0.1 s in frame 1, so the 0.3 s wait ends at 0.4 s, in frame 4. The NextFrame
    // routine resumes in frames 2 and 3, before it.
    w.StartCoroutine(w.Seconds(0.3f));
    w.StartCoroutine(w.Frames());
    EXPECT_EQ(w.marks, (std::vector<std::pair<std::string, int>>{{"start", 1}}));  // ran to its first wait
    Tick(4, 0.1f);
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", 1}, {"next1", 2}, {"next2", 3}, {"after", 4}};
    EXPECT_EQ(w.marks, expected);
}

TEST_F(EngineTest, WaitUntilPollsOncePerFrame) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    Tick();
    w.StartCoroutine(w.Until());
    Tick(3);
    EXPECT_TRUE(w.marks.empty());
    w.flag = true;
    Tick();
    ASSERT_EQ(w.marks.size(), 1u);
    // One frame before the start and three with the flag unset make four, so the first poll that
    // sees the flag is in frame 5.
    EXPECT_EQ(w.marks[0].second, 5);
}

TEST_F(EngineTest, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyed) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    Tick();
    w.StartCoroutine(w.Frames());
    // Deactivating ends the routine for good. Activating the object again does not resume it, so
    // neither mark of Frames is ever written.
    w.gameObject().SetActive(false);
    Tick(3);
    w.gameObject().SetActive(true);
    Tick(3);
    EXPECT_TRUE(w.marks.empty());

    Waiter::resumed = 0;
    w.StartCoroutine(w.Seconds(1.0f));
    Object::Destroy(w.gameObject());
    Tick(100);
    EXPECT_EQ(Waiter::resumed, 0);
}

TEST_F(EngineTest, ARoutineThatThrowsIsLoggedAndEnds) {
    LogCapture log;
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    Tick();
    // The start itself succeeds, because the routine runs only to its first wait; the exception
    // comes out when the engine resumes it in the next frame.
    w.StartCoroutine(w.Throws());
    Tick(3);
    EXPECT_TRUE(log.Contains("routine failed", LogLevel::Error));
    // Exactly one error over three frames shows that the failed routine is not resumed again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace canopy
