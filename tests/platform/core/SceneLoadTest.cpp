/*
 * Checks how a scene is built over several frames while the current one plays on. SetUp puts a
 * recorder into the running scene and registers "Next", whose builder is a coroutine that yields
 * after each group of objects. The tests tick the engine and follow the returned operation:
 * progress climbs to 0.9 while building, activation waits for allowSceneActivation, and then the
 * scenes change within one frame. One journal collects the steps of both scenes, told apart by the
 * tags "old" and "new".
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Recorder.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneBuild.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;
using testing::Journal;
using testing::Recorder;

class SceneLoadTest : public EngineTest {
protected:
    void TearDown() override {
        // Must come before the base TearDown. If a test stops early, the worker job is still
        // spinning on this flag, and the engine waits for that job, so the teardown would hang.
        release = true;
        EngineTest::TearDown();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // The scene playing while the next one loads: a recorder that counts its frames.
        GameObject& old = GameObject::Create("Old");
        auto& r = old.AddComponent<Recorder>();
        r.journal = &journal;
        r.tag = "old";
        GameObject& kept = GameObject::Create("Kept");
        Object::DontDestroyOnLoad(kept);
        // Three groups of one object each; the new scene's object records its steps too.
        engine().RegisterSceneInGroups("Next", [this](Scene& scene) { return BuildNext(scene); });
    }

    // Runs up to the next co_yield for each group. Objects made with GameObject::Create in here
    // belong to the scene being built, not the one playing, just like those made through the scene
    // argument.
    SceneBuild BuildNext(Scene& scene) {
        ++builds;
        GameObject& a = GameObject::Create("A");
        auto& r = a.AddComponent<Recorder>();
        r.journal = &journal;
        r.tag = "new";
        // The yielded number is the share of the build that is done. Progress shows it scaled to
        // 0.9, so 1/3 reads as 0.3 and 2/3 as 0.6; running off the end gives 0.9.
        co_yield 1.0f / 3;
        scene.CreateGameObject("B");
        co_yield 2.0f / 3;
        GameObject::Create("C", &a.transform());
    }

    Journal journal;
    int builds = 0;
    // For the worker job; members, so they outlive the engine that waits for the job.
    std::atomic<bool> release{false};
    // Written by the job on its own thread and read by the test only after the operation is done.
    std::thread::id worker;
};

TEST_F(SceneLoadTest, GroupsBuildFrameByFrameAndActivationWaitsUntilAllowed) {
    const std::shared_ptr<AsyncOperation> op = engine().LoadSceneAsync("Next");
    // Set before the first Tick, so that the finished build cannot activate by itself.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Tick();
        progress.push_back(op->progress());
        // The scene being built is not live: nothing of it runs or is found meanwhile.
        EXPECT_EQ(GameObject::Find("A"), nullptr);
        EXPECT_NE(GameObject::Find("Old"), nullptr);
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-6f);
    // The third frame finished the build; from here on progress stands still because activation is
    // not allowed.
    EXPECT_EQ(progress[3], 0.9f) << "held back at 0.9";
    EXPECT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(journal.Count("old.Update"), 5) << "the current scene plays on while the next one loads";
    EXPECT_EQ(journal.Count("new.Awake"), 0);

    op->allowSceneActivation = true;
    // One frame is enough for the whole change: the old scene's objects are destroyed, the new
    // ones wake, and the operation reports done.
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine().activeScene().name(), "Next");
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    // The path also proves that C, built two groups after A, was attached to it.
    EXPECT_NE(GameObject::Find("A/C"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr) << "kept across the change";
    EXPECT_EQ(journal.Count("old.OnDestroy"), 1);
    EXPECT_EQ(journal.Count("new.Awake"), 1);
    Tick();
    EXPECT_EQ(journal.Count("new.Start"), 1);
    EXPECT_EQ(engine().sceneLoad(), nullptr);
}

// While a load is pending, further requests return the same operation and start nothing, whichever
// scene they name.
TEST_F(SceneLoadTest, OneSceneChangeHoweverOftenItIsAskedFor) {
    engine().RegisterScene("Other", [](Scene& scene) { scene.CreateGameObject("Other"); });
    const auto op = engine().LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    LogCapture log;
    // Alternates between the other scene and the pending one. Six frames are more than the three
    // groups need, so later requests arrive when the build is complete and merely held back.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(engine().LoadSceneAsync(i % 2 ? "Next" : "Other"), op);
        Tick();
    }
    op->allowSceneActivation = true;
    EXPECT_EQ(engine().LoadSceneAsync("Next"), op);
    op->allowSceneActivation = true;
    Tick();
    EXPECT_TRUE(op->isDone());
    // Counts runs of the builder: the repeated requests for "Next" must not have started it again.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(journal.Count("new.Awake"), 1);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    EXPECT_TRUE(log.Contains("one scene change at a time", LogLevel::Warning));
    EXPECT_THROW(engine().LoadSceneAsync("Missing"), std::invalid_argument);

    // Once done, a new request is a new load.
    const auto again = engine().LoadSceneAsync("Other");
    EXPECT_NE(again, op);
    Tick();
    EXPECT_TRUE(again->isDone());
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(SceneLoadTest, WorkerJobsRunOffTheMainThreadAndTheBuilderWaitsForThem) {
    const std::thread::id main = std::this_thread::get_id();
    engine().RegisterSceneInGroups("Loaded", [this](Scene& scene) -> SceneBuild {
        // The job spins until the test sets release, which keeps it unfinished for as many frames
        // as the test wants to look at.
        SceneBuild::OnWorker job{[this] {
            worker = std::this_thread::get_id();
            while (!release) {
                std::this_thread::yield();
            }
        }};
        // The builder is suspended here without blocking the main thread: Tick keeps returning
        // while the job runs. The object below is created only after the job has ended.
        co_await job;
        scene.CreateGameObject("AfterTheJob");
    });
    const auto op = engine().LoadSceneAsync("Loaded");
    Tick(3);
    EXPECT_FALSE(op->isDone()) << "the job has not finished";
    release = true;
    // When the job ends depends on the thread scheduler, so the loop ticks until the operation is
    // done instead of counting frames. The limit of ten seconds turns a hang into a failed test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(worker, main);
    EXPECT_NE(GameObject::Find("AfterTheJob"), nullptr);
}

TEST_F(SceneLoadTest, AFailingBuilderKeepsTheCurrentScene) {
    engine().RegisterSceneInGroups("Broken", [](Scene& scene) -> SceneBuild {
        scene.CreateGameObject("Half");
        co_yield 0.5f;
        // Thrown from the second group, when one object already exists in the unfinished scene.
        throw std::runtime_error("no such file");
    });
    LogCapture log;
    const auto op = engine().LoadSceneAsync("Broken");
    Tick(3);
    // A failed load also counts as done, so code that waits on isDone does not wait forever;
    // failed tells the two endings apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_LT(op->progress(), 0.9f);
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    // The half-built scene never becomes live, so its object cannot be found.
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    EXPECT_TRUE(log.Contains("no such file", LogLevel::Error));
    EXPECT_EQ(engine().sceneLoad(), nullptr);
}

TEST_F(SceneLoadTest, ALoadAskedForInAFrameBuildsFromTheNextOne) {
    struct Asker : Behaviour {
        std::shared_ptr<AsyncOperation> op;
        // Start runs inside the first Tick, so the request arrives in the middle of a frame. That
        // frame must not build the first group yet; the next one does.
        void Start() override { op = Engine::Current().LoadSceneAsync("Next"); }
    };
    auto& asker = GameObject::Create("Asker").AddComponent<Asker>();
    Tick();
    ASSERT_NE(asker.op, nullptr);
    const auto op = asker.op;
    EXPECT_EQ(op->progress(), 0.0f) << "the frame it was asked in is shown as it was";
    Tick();
    EXPECT_NEAR(op->progress(), 0.3f, 1e-6f);
}

TEST_F(SceneLoadTest, LoadingAtOnceRunsEveryGroup) {
    // No Tick is involved: the builder's yields do not spread the work over frames here, and the
    // new scene is live and awake when the call returns.
    engine().LoadSceneNow("Next");
    EXPECT_NE(GameObject::Find("A/C"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_EQ(journal.Count("new.Awake"), 1);
}

}  // namespace
}  // namespace canopy
