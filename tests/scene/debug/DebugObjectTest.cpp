/*
 * Checks a log that shows its latest messages in a text component. Log finds the one live instance
 * and adds to its list and composed string straight away, from whichever thread calls; the text
 * component changes in a later frame on the main thread, with a ThreadHelper present in the scene.
 * The tests therefore log, look at the composed string, run a frame and then look at the text.
 * They also cover what happens when the log, its text or a second log goes away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "events/ThreadHelper.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "scene/debug/DebugObject.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class DebugObjectTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
        log_ = &GameObject::Create("DebugObject").AddComponent<DebugObject>();
        text_ = &GameObject::Create("LogText", &log_->transform()).AddComponent<Text>();
        log_->debugText = text_;
        Tick();  // both claim their place
    }
    [[nodiscard]] const std::string& Screen() const { return text_->text(); }
    // Both pointers are borrowed from the scene. Tests that destroy one of the objects must not
    // use its pointer afterwards.
    DebugObject* log_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(DebugObjectTest, TwentyMessagesLeaveTheLastFifteenInTheListAndOnScreenAfterAFrame) {
    for (int i = 1; i <= 20; ++i) {
        DebugObject::Log("m" + std::to_string(i));
    }
    std::string expected;
    std::deque<std::string> list;
    // Of 20 messages the first 5 are dropped, leaving m6 to m20. Each message brings its own
    // leading newline, so the string starts with one.
    for (int i = 6; i <= 20; ++i) {
        expected += "\nm" + std::to_string(i);
        list.push_back("m" + std::to_string(i));
    }
    EXPECT_EQ(log_->MessageList(), list);
    EXPECT_EQ(log_->debugTextString(), expected);
    EXPECT_EQ(Screen(), "") << "the text reaches the screen on the main thread's next frame";
    Tick();
    EXPECT_EQ(Screen(), expected);
    EXPECT_EQ(log_->shownText(), expected);
}

TEST_F(DebugObjectTest, ASecondLogDestroysItselfAndLogsFromThreadsAllArrive) {
    GameObject& second = GameObject::Create("DebugObject2");
    second.AddComponent<DebugObject>();
    Ref<GameObject> ref(second);
    Tick();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(DebugObject::instance(), log_);

    std::vector<std::thread> threads;
    threads.reserve(3);
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 5; ++i) DebugObject::Log("t" + std::to_string(t) + "." + std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    Tick();
    // Three threads with five messages each fill the 15 places exactly, so none is pushed out.
    EXPECT_EQ(log_->MessageList().size(), 15u);
    EXPECT_EQ(Screen(), log_->debugTextString());
    for (int t = 0; t < 3; ++t) {
        // The order between threads is not fixed, so this looks for each thread's last message
        // wherever it stands.
        EXPECT_NE(Screen().find("t" + std::to_string(t) + ".4"), std::string::npos) << "thread " << t;
    }
}

TEST_F(DebugObjectTest, ALogWhoseTextIsGoneKeepsComposing) {
    DebugObject::Log("before");
    Tick();
    Object::DestroyImmediate(text_->gameObject());
    DebugObject::Log("after");
    Tick();
    EXPECT_EQ(log_->shownText(), "\nbefore\nafter");
    // The reference reads as null once its target is destroyed, and shownText still moves on
    // without it.
    EXPECT_EQ(log_->debugText, nullptr);
}

TEST_F(DebugObjectTest, ALogAnotherThreadHoldsIsDestroyedOnlyOnceThatThreadLetsGo) {
    std::atomic<bool> holding{false};
    std::atomic<bool> logged{false};
    std::thread worker([&] {
        DebugObject::Lease live = DebugObject::instance();
        holding = true;
        // Keeps the lease held long enough for the main thread to reach the destruction and have
        // to wait. The lease ends with the lambda, after logged is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        live->ShowLog("late");
        logged = true;
    });
    // Without this wait the destruction could come first, and the worker would get an empty lease.
    while (!holding) {
        std::this_thread::yield();
    }
    Object::DestroyImmediate(log_->gameObject());
    EXPECT_TRUE(logged) << "the destruction waited for the other thread's call";
    worker.join();
    EXPECT_EQ(DebugObject::instance(), nullptr);
    Tick();  // the display update posted for the gone log finds nothing
}

TEST(DebugObjectCopy, ACopyShowsInItsOwnText) {
    Engine engine;
    GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    Resources::RegisterTemplate("Test/DebugLog", [](GameObject& root) {
        auto& text =
            Resources::TemplateScene().CreateGameObject("LogText", &root.transform()).AddComponent<Text>();
        // The reference points into the template; in a copy it has to lead to the copy's own
        // child, which the last two checks tell apart.
        root.AddComponent<DebugObject>().debugText = text;
    });
    GameObject& copy = Object::Instantiate(*Resources::Load("Test/DebugLog"));
    engine.Tick(1.0f / 60);
    DebugObject::Log("copied");
    engine.Tick(1.0f / 60);
    EXPECT_EQ(copy.children().front()->GetComponent<Text>()->text(), "\ncopied");
    EXPECT_EQ(Resources::Load("Test/DebugLog")->children().front()->GetComponent<Text>()->text(), "");
    // Templates are registered statically and would otherwise stay for later tests.
    Resources::ClearTemplates();
}

TEST(DebugObjectWithoutInstance, LogDoesNothing) {
    Engine engine;
    EXPECT_EQ(DebugObject::instance(), nullptr);
    // With no instance the message is dropped, not queued, which is why the log made below has an
    // empty list.
    EXPECT_NO_THROW(DebugObject::Log("nobody listens"));
    // A log made later starts empty.
    GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    auto& log = GameObject::Create("DebugObject").AddComponent<DebugObject>();
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(log.MessageList().empty());
}

}  // namespace
}  // namespace canopy
