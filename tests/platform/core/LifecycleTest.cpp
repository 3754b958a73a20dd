/*
 * Pins down the order and timing with which the engine drives behaviours, systems and coroutines
 * through a frame. Test behaviours and a system write short labels into a shared Journal; a test
 * then advances frames by hand with Tick and compares the entries with a literal list or a count.
 * A component added to an active object wakes at once, before it can be given the journal, so a
 * test that wants those first entries adds it while the object is inactive. Frame lengths are
 * chosen against a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Recorder.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;
using testing::Journal;
using testing::Recorder;

// The journal outlives the engine, which still sends OnDisable/OnDestroy as it shuts down.
class LifecycleTest : public EngineTest {
protected:
    Journal journal;
};

// Notes the system points of the frame in the same journal as the behaviours.
struct JournalSystem : EngineSystem {
    JournalSystem()
        : EngineSystem({FramePhase::BeginFrame, FramePhase::FixedStep, FramePhase::Tweens,
                        FramePhase::Animation, FramePhase::Render, FramePhase::EndFrame}) {}
    Journal* journal = nullptr;
    void Tick(FramePhase phase, float) override {
        // The phase's numeric value is the index, so the names must stand in the order of the
        // FramePhase enumerators. Reordering the enum would mislabel entries, and a value past 5
        // would read beyond the array.
        static constexpr const char* kNames[] = {"BeginFrame", "FixedStep", "Tweens",
                                                 "Animation",  "Render",    "EndFrame"};
        journal->Add("sys", kNames[static_cast<int>(phase)]);
    }
};

class RoutineRecorder : public Recorder {
public:
    void Start() override {
        Recorder::Start();
        StartCoroutine(Loop());
    }
    // Resumes twice in a frame: NextFrame brings it back after Update, WaitForEndOfFrame after
    // rendering. The loop never returns, so each later frame it runs in adds the same pair of
    // entries.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            journal->Add(tag, "Routine");
            co_await WaitForEndOfFrame{};
            journal->Add(tag, "EndOfFrame");
        }
    }
};

TEST_F(LifecycleTest, OneFrameRunsTheStepsInEngineOrder) {
    engine().GetSystem<JournalSystem>().journal = &journal;
    GameObject& go = GameObject::Create("a");
    // Inactive while the component is added, so Awake and OnEnable wait until the journal is
    // connected. On an active object they would run inside AddComponent and leave no entries.
    go.SetActive(false);
    auto& r = go.AddComponent<RoutineRecorder>();
    r.journal = &journal;
    go.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    Tick(1, 0.02f);  // exactly one fixed step
    journal.entries.clear();
    // A zero delay does not call Ping on the spot: it fires in the next frame, after Update and
    // before the coroutine resumes.
    r.Invoke("Ping", 0.0f);
    Tick(1, 0.02f);
    const std::vector<std::string> expected = {
        "sys.BeginFrame", "r.FixedUpdate", "sys.FixedStep", "r.Update",   "r.Ping",       "r.Routine",
        "sys.Tweens",     "sys.Animation", "r.LateUpdate",  "sys.Render", "r.EndOfFrame", "sys.EndFrame"};
    EXPECT_EQ(journal.entries, expected);
}

// Hooks two phases only and notes what it is given there.
struct TwoPhaseSystem : EngineSystem {
    TwoPhaseSystem() : EngineSystem({FramePhase::FixedStep, FramePhase::Tweens}) {}
    std::vector<std::pair<FramePhase, float>> ticks;
    void Tick(FramePhase phase, float deltaTime) override { ticks.emplace_back(phase, deltaTime); }
};

TEST_F(LifecycleTest, ASystemIsTickedAtThePhasesItHooksWithTheirDeltaTime) {
    auto& system = engine().GetSystem<TwoPhaseSystem>();
    Tick(1, 0.03f);  // one fixed step of 0.02 s, then the frame's 0.03 s
    ASSERT_EQ(system.ticks.size(), 2U);
    EXPECT_EQ(system.ticks[0].first, FramePhase::FixedStep);
    EXPECT_FLOAT_EQ(system.ticks[0].second, 0.02f);
    EXPECT_EQ(system.ticks[1].first, FramePhase::Tweens);
    EXPECT_FLOAT_EQ(system.ticks[1].second, 0.03f);
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstStepOfANewBehaviour) {
    GameObject& go = GameObject::Create("a");
    go.AddComponent<Recorder>().journal = &journal;  // Awake and OnEnable ran before the journal was set
    Tick(1, 0.02f);
    Tick(1, 0.02f);
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate",
                                        "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoStepsUntilActivatedAndThenCatchUp) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    // Set before the component is added: the child's own active flag stays on, yet an inactive
    // ancestor is enough to hold back Awake.
    parent.SetActive(false);
    auto& r = child.AddComponent<Recorder>();
    r.journal = &journal;
    Tick(3);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    Tick(1, 0.02f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate",
                                                         "r.Update", "r.LateUpdate"}));
    journal.entries.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    Tick(1, 0.02f);
    // Awake and Start are once in a lifetime; enabling is every time.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.FixedUpdate",
                                                         "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStepsButItsObjectStaysActive) {
    GameObject& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>();
    r.journal = &journal;
    // The first OnEnable ran inside AddComponent, before the journal was set, so the disable is
    // the first entry. Start has not run yet and waits for the component to be enabled again.
    r.SetEnabled(false);
    Tick(2, 0.02f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r.OnDisable"}));
    r.SetEnabled(true);
    Tick(1, 0.02f);
    EXPECT_EQ(journal.Count("r.Start"), 1);
    EXPECT_EQ(journal.Count("r.Update"), 1);
}

TEST_F(LifecycleTest, FixedStepsAccumulateScaledTime) {
    struct Case {
        std::vector<float> frames;
        // Expected FixedUpdate calls for the whole case, at 0.02 s a step of scaled time. Frames
        // of 0.05 and 0.01 s give two steps with 0.01 left, then 0.01 + 0.01 makes the third. At
        // scale 0.5 a frame of 0.04 s counts as 0.02 s, one step.
        int fixedSteps;
        float timeScale;
    };
    const Case cases[] = {
        {{0.02f}, 1, 1},        {{0.01f, 0.01f}, 1, 1},
        {{0.05f}, 2, 1},  // leftover 0.01 carries over
        {{0.05f, 0.01f}, 3, 1}, {{1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60}, 5, 1},
        {{0.1f}, 5, 1},                             // a long frame runs several fixed steps
        {{0.04f}, 1, 0.5f},     {{0.1f}, 0, 0.0f},  // paused
    };
    for (const Case& c : cases) {
        // A new engine for each case drops the time left over from the one before, which could add
        // a step. The old one goes first, so the two do not exist together.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        journal.entries.clear();
        GameObject::Create("a").AddComponent<Recorder>().journal = &journal;
        Time::timeScale = c.timeScale;
        for (float dt : c.frames) {
            Tick(1, dt);
        }
        EXPECT_EQ(journal.Count("r.FixedUpdate"), c.fixedSteps)
            << "frames " << c.frames.size() << " scale " << c.timeScale;
    }
}

TEST_F(LifecycleTest, DeltaTimeIsScaledAndFixedInsideFixedUpdate) {
    struct Probe : Behaviour {
        float seenFixed = -1;
        float seenUpdate = -1;
        void FixedUpdate() override { seenFixed = Time::deltaTime; }
        void Update() override { seenUpdate = Time::deltaTime; }
    };
    auto& p = GameObject::Create("p").AddComponent<Probe>();
    Time::timeScale = 0.5f;
    // Halved, the frame is 0.05 s: enough for two fixed steps, each of which sees 0.02 as its
    // delta, while Update sees the whole 0.05.
    Tick(1, 0.1f);
    EXPECT_FLOAT_EQ(p.seenUpdate, 0.05f);
    EXPECT_FLOAT_EQ(p.seenFixed, 0.02f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_NEAR(Time::time, 0.05f, 1e-6);
}

TEST_F(LifecycleTest, ExceptionInAStepEndsThatStepOnly) {
    struct Thrower : Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    LogCapture log;
    GameObject& bad = GameObject::Create("bad");
    auto& thrower = bad.AddComponent<Thrower>();
    // Added after the thrower on the same object, so its Update comes later and would be lost if
    // the exception ended the whole pass.
    auto& after = bad.AddComponent<Recorder>();
    after.journal = &journal;
    Tick(2, 0.02f);
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(journal.Count("r.Update"), 2);
    EXPECT_EQ(journal.Count("r.LateUpdate"), 2);
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Thrower.Update on 'bad' threw: boom", LogLevel::Error))
        << log.Lines()[0].message;
}

TEST_F(LifecycleTest, ExceptionInAwakeStillEnablesTheComponent) {
    struct BadAwake : Behaviour {
        bool started = false;
        void Awake() override { throw std::runtime_error("no"); }
        void Start() override { started = true; }
    };
    LogCapture log;
    auto& b = GameObject::Create("x").AddComponent<BadAwake>();
    Tick();
    // Start runs only for enabled components, so this shows that the throw in Awake did not stop
    // the enabling.
    EXPECT_TRUE(b.started);
    EXPECT_TRUE(log.Contains("BadAwake.Awake on 'x' threw: no", LogLevel::Error));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                auto& r = GameObject::Create("late").AddComponent<Recorder>();
                r.journal = journal;
                r.tag = "late";
            }
        }
    };
    GameObject::Create("s").AddComponent<Spawner>().journal = &journal;
    Tick(1, 0.01f);
    // The new object is created halfway through the frame, and even the LateUpdate still to come
    // in that frame leaves it out.
    EXPECT_EQ(journal.Count("late.Update"), 0);
    EXPECT_EQ(journal.Count("late.LateUpdate"), 0);
    Tick(1, 0.01f);
    EXPECT_EQ(journal.Count("late.Start"), 1);
    EXPECT_EQ(journal.Count("late.Update"), 1);
}

}  // namespace
}  // namespace canopy
