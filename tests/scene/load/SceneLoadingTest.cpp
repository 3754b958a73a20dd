#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/CompmentHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneBuild.h"
#include "platform/log/LogCapture.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "scene/load/LogoSplash.h"
#include "scene/load/SceneChange.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// Notes how it was switched off: by SetActive(false) (its own flag off) or by its scene going.
class Watch : public Behaviour {
public:
    std::vector<bool>* hidden = nullptr;
    void OnDisable() override {
        if (hidden != nullptr) {
            hidden->push_back(!gameObject().activeSelf());
        }
    }
};

class SceneLoadingTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().RegisterScene("Next", [this](Scene& scene) {
            ++builds;
            scene.CreateGameObject("NextRoot");
        });
        // A load that takes 4 s at 60 frames a second: one group per frame.
        engine().RegisterSceneInGroups("Slow", [](Scene& scene) -> SceneBuild {
            constexpr int kGroups = 240;
            for (int i = 1; i < kGroups; ++i) {
                co_yield static_cast<float>(i) / kGroups;
            }
            scene.CreateGameObject("SlowRoot");
        });
        engine().RegisterScene("Splash", [this](Scene& scene) {
            GameObject& canvas = scene.CreateGameObject("Canvas");
            GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
            scene.CreateGameObject("logo", &panel.transform()).SetActive(false);
            GameObject& splash = scene.CreateGameObject("Splash");
            splash.SetActive(false);
            splash.AddComponent<LogoSplash>().SceneName = next;
            splash.SetActive(true);
        });
    }
    // Frames until the active scene is `name` (at most `limit`).
    int FramesUntil(const std::string& name, int limit = 600) {
        int frames = 0;
        while (engine().activeScene().name() != name && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }
    GameObject* Logo() { return engine().activeScene().Find("Canvas/Panel/logo", false); }

    std::string next = "Next";
    int builds = 0;
};

TEST_F(SceneLoadingTest, AFastLoadWaitsOutTheSplashAndTheLogoComesAfterOneSecond) {
    LogCapture log;
    engine().LoadSceneNow("Splash");
    GameObject& kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    Tick(58);  // 0.97 s
    ASSERT_NE(Logo(), nullptr);
    EXPECT_FALSE(Logo()->activeSelf());
    auto* splash = GameObject::Find("Splash")->GetComponent<LogoSplash>();
    ASSERT_NE(splash->async, nullptr);
    EXPECT_EQ(splash->async->progress(), 0.9f) << "loaded long ago, held back";
    splash->TabToStart();  // started already: neither a second load nor a later switch
    Tick(3);               // 1.02 s
    EXPECT_TRUE(Logo()->activeSelf());
    EXPECT_TRUE(splash->IsShowLogo);

    // The switch comes with the frame on which 2.5 s have passed since the start, not before.
    const int frames = FramesUntil("Next");
    EXPECT_GE(61 + frames, 149);
    EXPECT_LE(61 + frames, 151);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr) << "kept across the change";
    EXPECT_TRUE(log.Contains("LogoSplash  async.allowSceneActivation _------------ 2.5"));
}

TEST_F(SceneLoadingTest, ASlowLoadSwitchesAsSoonAsItIsReady) {
    next = "Slow";
    engine().LoadSceneNow("Splash");
    auto* splash = GameObject::Find("Splash")->GetComponent<LogoSplash>();
    std::vector<float> progress;
    int frames = 0;
    while (engine().activeScene().name() == "Splash" && frames < 600) {
        Tick();
        ++frames;
        if (splash != nullptr && engine().activeScene().name() == "Splash") {
            progress.push_back(splash->async->progress());
        }
    }
    // Asked for in the first frame, 240 groups from the second, one a frame: ready (0.9) at the
    // end of frame 241, switched in the next, the first the splash sees it in, long after its 2.5 s.
    EXPECT_EQ(frames, 242);
    ASSERT_EQ(progress.size(), 241u);
    EXPECT_EQ(progress[0], 0.0f);
    EXPECT_NEAR(progress[1], 0.9f / 240, 1e-6f);
    for (std::size_t i = 2; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    }
    EXPECT_EQ(progress.back(), 0.9f);
    EXPECT_NE(GameObject::Find("SlowRoot"), nullptr);
}

TEST_F(SceneLoadingTest, ASceneChangeHidesCanvasAndMapReleasesSkeletonsAndStartsOnce) {
    std::vector<bool> hidden;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Watch>().hidden = &hidden;
    GameObject& map = GameObject::Create("GameMap");
    map.AddComponent<Watch>().hidden = &hidden;
    SkeletonFactory::Shared().ParseSkeletonData(
        R"({"name": "loaded", "armatures": [{"name": "loaded", "bones": [{"name": "root"}], "slots": []}]})");

    GameObject& loader = GameObject::Create("Loader");
    CompmentHelper::ScenceChange<SceneChange>(loader, "Next");
    CompmentHelper::ScenceChange<SceneChange>(loader, "Slow");
    ASSERT_EQ(loader.GetComponents<SceneChange>().size(), 1u);
    auto* change = loader.GetComponent<SceneChange>();
    EXPECT_EQ(change->SceneName, "Next");
    change->StartLoadScene();

    Tick(88);  // 1.47 s
    EXPECT_EQ(engine().activeScene().name(), "Untitled");
    EXPECT_TRUE(hidden.empty());
    EXPECT_NE(SkeletonFactory::Shared().GetSkeletonData("loaded"), nullptr);
    const int frames = FramesUntil("Next", 10);
    EXPECT_LE(frames, 3);
    EXPECT_EQ(builds, 1);
    // Both were hidden by the change itself (their own flags off), not only torn down with their
    // scene.
    EXPECT_EQ(hidden, (std::vector<bool>{true, true}));
    EXPECT_EQ(SkeletonFactory::Shared().GetSkeletonData("loaded"), nullptr);
}

TEST_F(SceneLoadingTest, ASceneChangeLogsItsSwitchAndHidesTheOldSceneOnly) {
    LogCapture log;
    GameObject& loader = GameObject::Create("Loader");
    Object::DontDestroyOnLoad(loader);  // a loader kept across the change goes on running
    CompmentHelper::ScenceChange<SceneChange>(loader, "Next");
    FramesUntil("Next", 200);
    EXPECT_TRUE(log.Contains("sceneChanged  async.allowSceneActivation _------------ 1.5"));
    GameObject& canvas = GameObject::Create("Canvas");
    Tick(2);
    EXPECT_TRUE(canvas.activeSelf()) << "the new scene's canvas stays";
}

TEST_F(SceneLoadingTest, ASceneWithoutCanvasOrMapSwitchesAllTheSame) {
    GameObject& loader = GameObject::Create("Loader");
    CompmentHelper::ScenceChange<SceneChange>(loader, "Next");
    const int frames = FramesUntil("Next", 200);
    EXPECT_GE(frames, 89);
    EXPECT_LE(frames, 91);
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

}  // namespace
}  // namespace canopy
