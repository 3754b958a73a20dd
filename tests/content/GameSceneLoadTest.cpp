// The game scene loaded in the background as the splash loads it: its art and sounds decoded on a
// worker, its objects made a group per frame while the current scene plays on, and the scene that
// takes over the same as one built at once. A file that cannot be read ends the load and keeps the
// current scene.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/GameResources.h"
#include "content/GameScene.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every object of the active scene as "path (active)", depth first, in order.
void Walk(const Transform& t, const std::string& prefix, std::vector<std::string>& out) {
    const GameObject& o = t.gameObject();
    const std::string path = prefix.empty() ? o.name : prefix + "/" + o.name;
    out.push_back(path + (o.activeSelf() ? "" : " (inactive)"));
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Walk(t.GetChild(i), path, out);
    }
}

std::vector<std::string> Hierarchy(Engine& engine) {
    std::vector<std::string> out;
    for (GameObject* root : engine.activeScene().GetRootGameObjects()) {
        Walk(root->transform(), "", out);
    }
    return out;
}

class GameSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        roots_ = Resources::AssetRoots();
        Screen::SetSize(720, 1280);
        NewEngine();
        // Decoded afresh by each load, on its worker.
        Texture2D::ClearCache();
    }
    void TearDown() override {
        engine_.reset();
        state_.End();
        Resources::SetAssetRoots(roots_);
        Texture2D::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(shadow_, ec);
    }

    // A program's start: a fresh engine on a scene of its own, "Before", with one object.
    void NewEngine() {
        engine_.reset();
        state_.End();
        state_.Begin({.prefs = true, .haptics = true});
        engine_ = std::make_unique<Engine>();
        GameScene::Register(*engine_);
        engine_->ResetScene("Before");
        GameObject::Create("Old");
    }

    // Ticks until the load is done or has reached 0.9 (held back); the progress after each frame.
    // Frames wait a little for the worker; a minute without either ends the wait (the checks then fail).
    std::vector<float> LoadHeldBack(const std::shared_ptr<AsyncOperation>& op) {
        std::vector<float> progress;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!op->isDone() && op->progress() < 0.9f && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine_->Tick(kFrame);
            progress.push_back(op->progress());
            // The scene being built is not live: the current one is what is found and plays.
            EXPECT_EQ(engine_->activeScene().name(), "Before");
            EXPECT_NE(GameObject::Find("Old"), nullptr);
            EXPECT_EQ(GameObject::Find("GameView"), nullptr);
        }
        return progress;
    }

    std::unique_ptr<Engine> engine_;
    ProcessState state_;
    std::vector<std::string> roots_;
    std::filesystem::path shadow_ =
        std::filesystem::temp_directory_path() / ("canopy-game-scene-load-" + std::to_string(::getpid()));
};

TEST_F(GameSceneLoadTest, LoadsOverSeveralFramesWithRisingProgressAndMatchesAOneShotBuild) {
    const std::shared_ptr<AsyncOperation> op = engine_->LoadSceneAsync(GameScene::kName);
    op->allowSceneActivation = false;
    const std::vector<float> progress = LoadHeldBack(op);
    ASSERT_FALSE(op->failed());
    ASSERT_EQ(op->progress(), 0.9f);
    // The decoding, then each group of objects in a frame of its own.
    std::vector<float> steps;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(progress[i], progress[i - 1]) << "frame " << i;
        }
        if (steps.empty() || progress[i] > steps.back()) {
            steps.push_back(progress[i]);
        }
    }
    EXPECT_GE(steps.size(), 6u) << "distinct progress values before 0.9";
    EXPECT_LT(steps.front(), 0.3f);

    // Held at 0.9 until allowed; then it takes over at the end of that frame.
    engine_->Tick(kFrame);
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(engine_->activeScene().name(), "Before");
    op->allowSceneActivation = true;
    engine_->Tick(kFrame);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    ASSERT_EQ(engine_->activeScene().name(), GameScene::kName);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    const std::vector<std::string> loaded = Hierarchy(*engine_);

    NewEngine();
    engine_->LoadSceneNow(GameScene::kName);
    const std::vector<std::string> atOnce = Hierarchy(*engine_);
    EXPECT_GT(atOnce.size(), 100u);
    EXPECT_EQ(loaded, atOnce);
}

TEST_F(GameSceneLoadTest, AnImageThatCannotBeReadFailsTheLoadAndKeepsTheCurrentScene) {
    // A root ahead of the others whose first enemy's skeleton image is not a PNG.
    std::filesystem::create_directories(shadow_ / "Skeleton" / "hnpc_m");
    std::ofstream(shadow_ / "Skeleton" / "hnpc_m" / "hnpc_m_tex.png") << "not an image";
    std::vector<std::string> roots{shadow_.string()};
    roots.insert(roots.end(), roots_.begin(), roots_.end());
    Resources::SetAssetRoots(roots);

    LogCapture log;
    const std::shared_ptr<AsyncOperation> op = engine_->LoadSceneAsync(GameScene::kName);
    op->allowSceneActivation = false;
    (void)LoadHeldBack(op);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_LT(op->progress(), 0.9f);
    EXPECT_EQ(engine_->sceneLoad(), nullptr);
    EXPECT_TRUE(log.Contains("hnpc_m_tex.png", LogLevel::Error));
    engine_->Tick(kFrame);
    EXPECT_EQ(engine_->activeScene().name(), "Before");
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
    EXPECT_FALSE(Texture2D::Cached("Image/world")) << "nothing of a failed load is kept";

    // With the file readable again the next load goes through.
    Resources::SetAssetRoots(roots_);
    const std::shared_ptr<AsyncOperation> again = engine_->LoadSceneAsync(GameScene::kName);
    again->allowSceneActivation = false;
    (void)LoadHeldBack(again);
    again->allowSceneActivation = true;
    engine_->Tick(kFrame);
    ASSERT_TRUE(again->isDone());
    EXPECT_FALSE(again->failed());
    EXPECT_EQ(engine_->activeScene().name(), GameScene::kName);
}

TEST_F(GameSceneLoadTest, AFailedOneShotBuildThrowsTheFileItCouldNotRead) {
    std::filesystem::create_directories(shadow_ / "Image");
    std::ofstream(shadow_ / "Image" / "duel.png") << "not an image";
    std::vector<std::string> roots{shadow_.string()};
    roots.insert(roots.end(), roots_.begin(), roots_.end());
    Resources::SetAssetRoots(roots);
    try {
        engine_->LoadSceneNow(GameScene::kName);
        FAIL() << "built with a broken image";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("duel.png"), std::string::npos) << e.what();
    }
}

TEST_F(GameSceneLoadTest, ABuildTakesOverWhatWasReadAheadAndItsErrors) {
    // Read ahead (as the program does before its window opens): the build installs that job's
    // images and leaves none behind for the next build.
    GameResources::ReadAhead();
    engine_->LoadSceneNow(GameScene::kName);
    EXPECT_TRUE(Texture2D::Cached("Image/world"));
    EXPECT_FALSE(GameResources::TakeReadAhead().valid());

    // A file the read-ahead could not decode fails the build that takes it over.
    NewEngine();
    Texture2D::ClearCache();
    std::filesystem::create_directories(shadow_ / "Image" / "world" / "bg");
    std::ofstream(shadow_ / "Image" / "world" / "bg" / "tile.png") << "not an image";
    std::vector<std::string> roots{shadow_.string()};
    roots.insert(roots.end(), roots_.begin(), roots_.end());
    Resources::SetAssetRoots(roots);
    GameResources::ReadAhead();
    try {
        engine_->LoadSceneNow(GameScene::kName);
        FAIL() << "built with a broken image";
    } catch (const ResourceReadError& e) {
        EXPECT_NE(std::string(e.what()).find("tile.png"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(GameResources::TakeReadAhead().valid());
}

}  // namespace
}  // namespace canopy::testing
