// The game's splash drawn for real, headless: the backdrop at once, our mark and the name after a
// second, then the game scene taking over after 2.5 s with its main view. Pictures go to
// CANOPY_PICTURE_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/GameScene.h"
#include "content/SplashScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

// Runs the splash in an offscreen window at two screen shapes and reads the rendered frames back
// to judge it by its pixels. The test steps through the splash by frame count, waits for the
// active scene to change, then presses a key and loads the screenshot that it saved. The window
// must be attached to the engine before frames can be read, and both scenes are registered before
// the splash is loaded, since it hands over to the other.
struct ScreenSize {
    const char* name;
    int width;
    int height;
};

class SplashSceneTest : public EngineTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({.prefs = true, .haptics = true});
        // Without a GL context the skip returns from SetUp at once, leaving window_ null and no
        // scene registered. TearDown still runs, and resetting a null pointer does nothing.
        try {
            window_ = std::make_unique<GameWindow>(
                WindowOptions{"splash", GetParam().width, GetParam().height, true, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        GameScene::Register(engine());
        SplashScene::Register(engine());
    }
    void TearDown() override {
        // The window is attached to the engine, so it goes while the engine is still up.
        window_.reset();
        EngineTest::TearDown();
        state_.End();
    }
    // Returns the current frame whether or not it is written out; a null frame is passed on for
    // the caller to check. A file is named like splash-phone-0.5s.png.
    std::shared_ptr<Texture2D> Picture(const std::string& what) {
        auto frame = engine().GetSystem<RenderSystem>().ReadFrame();
        if (const char* dir = std::getenv("CANOPY_PICTURE_DIR"); dir != nullptr && frame != nullptr) {
            // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
            EXPECT_TRUE(
                frame->WritePng(std::string(dir) + "/splash-" + GetParam().name + "-" + what + ".png"));
        }
        return frame;
    }

    ProcessState state_;
    std::unique_ptr<GameWindow> window_;
};

TEST_P(SplashSceneTest, TheMarkComesAfterASecondAndTheGameTakesOverAfterTwoAndAHalf) {
    engine().LoadSceneNow(SplashScene::kName);
    Tick(30);
    const auto early = Picture("0.5s");
    ASSERT_NE(early, nullptr);
    const int cx = GetParam().width / 2;
    const int cy = GetParam().height / 2;
    // The dark backdrop only: no mark yet.
    const Color backdrop = early->GetPixel(cx, cy);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.5f);
    Tick(36);  // 1.1 s
    const auto logo = Picture("1.1s");
    // The mark's canopy greens where the backdrop was (its centre sits 80 units above the screen's).
    const float s = GameObject::Find("Canvas")->GetComponent<Canvas>()->scaleFactor();
    // Canvas units times the scale factor give pixels, and y grows upwards. At a scale of 1 on the
    // 720 x 1280 screen this would be pixel (360, 778), 58 units above the mark's centre.
    const Color canopy = logo->GetPixel(cx, cy + static_cast<int>((80 + 58) * s));
    EXPECT_GT(canopy.g, canopy.r + 0.15f) << canopy.r << " " << canopy.g << " " << canopy.b;
    EXPECT_EQ(engine().activeScene().name(), SplashScene::kName);

    // The 30 + 36 frames already ticked count too. The cap of 400 ends the loop if the scene never
    // changes.
    int frames = 66;
    while (engine().activeScene().name() != GameScene::kName && frames < 400) {
        Tick();
        ++frames;
    }
    // 2.5 s is 150 frames; one frame early or two late is accepted.
    EXPECT_GE(frames, 149);
    EXPECT_LE(frames, 152);
    Tick(2);
    Picture("game");
    GameObject* mainView = GameObject::Find("Canvas/MainView");
    ASSERT_NE(mainView, nullptr);
    EXPECT_TRUE(mainView->activeSelf());
    EXPECT_EQ(GameObject::Find("LogoSplash"), nullptr);

    // The key A saves the whole screen, whatever its shape, into the data folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("canopy-splash-shots-" + std::to_string(::getpid()));
    // The process id in the name keeps parallel runs apart, and leftovers of an earlier run are
    // cleared so that only a new file can be found.
    std::filesystem::remove_all(data);
    ::setenv("CANOPY_DATA_DIR", data.c_str(), 1);
    Input::InjectKeyDown(KeyCode::A);
    Tick();
    Input::InjectKeyUp(KeyCode::A);
    Tick();
    ::unsetenv("CANOPY_DATA_DIR");
    std::shared_ptr<Texture2D> shot;
    std::error_code none;
    // With the error code a missing folder gives an empty loop instead of an exception, so shot
    // stays null and the assertion below reports it.
    for (const auto& entry : std::filesystem::directory_iterator(data, none)) {
        shot = Texture2D::LoadFile(entry.path().string());
    }
    // Removed before the assertions, so a failure leaves no folder behind.
    std::filesystem::remove_all(data);
    ASSERT_NE(shot, nullptr) << "no screenshot saved";
    EXPECT_EQ(shot->width(), GetParam().width);
    EXPECT_EQ(shot->height(), GetParam().height);
}

// The lambda makes the screen's name the test's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, SplashSceneTest,
                         ::testing::Values(ScreenSize{"phone", 720, 1280},
                                           ScreenSize{"landscape", 1280, 720}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace canopy::testing
