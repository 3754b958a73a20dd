// Real pixels from the headless GL ES context: layer order, mirroring, tint, a particle burst and a
// half-filled UI image, read back at known points. 72 x 128 px with orthographic size 6.4, so one
// world unit is 10 px and world (x, y) is pixel ((x + 3.6) * 10, (y + 6.4) * 10).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

using testing::MakeSprite;
using testing::SolidTexture;

::testing::AssertionResult PixelIs(const Texture2D& frame, Vector2 world, Color expected) {
    const int x = static_cast<int>((world.x + 3.6f) * 10);
    const int y = static_cast<int>((world.y + 6.4f) * 10);
    return testing::PixelNear(frame, x, y, expected);
}

class OffscreenTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<GameWindow>(WindowOptions{"test", 72, 128, true, false});
        } catch (const WindowError& e) {
            FAIL() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        testing::MakeMainCamera(6.4f);
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<GameWindow> window_;
};

TEST_F(OffscreenTest, LayersFlipTintParticlesAndFillShowAtKnownPoints) {
    ASSERT_EQ(Screen::width(), 72);
    ASSERT_EQ(Screen::height(), 128);
    const Color blue = Color::blue(), red = Color::red(), green = Color::green(), yellow{1, 1, 0};
    // Red on a higher layer is created first: layers, not the hierarchy, decide.
    MakeSprite("red", SolidTexture("red", red), {-2, 3, 0}, "Character", 0, 2.0f);
    MakeSprite("blue", SolidTexture("blue", blue), {-2, 3, 0}, "Background", 0, 3.0f);
    const auto twoTone = testing::TwoToneTexture(green, yellow);
    MakeSprite("flipped", twoTone, {2, 3, 0}, "Default", 0, 2.0f).SetFlipX(true);
    MakeSprite("plain", twoTone, {2, -1, 0}, "Default", 0, 2.0f);
    MakeSprite("tinted", SolidTexture("white", Color::white()), {-2, -1, 0}, "Default", 0, 2.0f)
        .SetColor({1, 0, 1, 1});

    GameObject& burst = GameObject::Create("burst");
    burst.transform().SetPosition({2.5f, -2.5f, 0});
    auto& ps = burst.AddComponent<ParticleSystem>();
    ps.startSpeed = 0;
    ps.startSize = 0.6f;
    ps.startLifetime = 10;
    ps.startColor = {1, 0.5f, 0, 1};
    ps.bursts = {{0, 5}};
    burst.AddComponent<ParticleSystemRenderer>().SetSortingLayerName("Effect");

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();  // 720 x 1280 reference: 0.1 px per canvas unit here
    GameObject& bar = GameObject::Create("bar", &canvasObject.transform());
    auto& rt = bar.AddComponent<RectTransform>();
    rt.SetSizeDelta({600, 100});
    rt.SetAnchoredPosition({0, -400});
    auto& image = bar.AddComponent<Image>();
    image.SetColor({0, 1, 1, 1});
    image.type = Image::Type::Filled;
    image.SetFillAmount(0.5f);

    Tick();
    const std::shared_ptr<Texture2D> frame = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 72);
    EXPECT_TRUE(PixelIs(*frame, {-2, 3}, red)) << "higher layer on top";
    EXPECT_TRUE(PixelIs(*frame, {-3.2f, 3}, blue)) << "lower layer around it";
    EXPECT_TRUE(PixelIs(*frame, {1.5f, 3}, yellow)) << "mirrored sprite shows its right half on the left";
    EXPECT_TRUE(PixelIs(*frame, {2.5f, 3}, green));
    EXPECT_TRUE(PixelIs(*frame, {1.5f, -1}, green)) << "unmirrored sprite";
    EXPECT_TRUE(PixelIs(*frame, {-2, -1}, {1, 0, 1})) << "tint";
    EXPECT_TRUE(PixelIs(*frame, {2.5f, -2.5f}, {1, 0.5f, 0})) << "particle burst";
    // The bar spans pixels 6..66 across; half filled from the left reaches pixel 36.
    EXPECT_TRUE(PixelIs(*frame, {-2.1f, -4}, {0, 1, 1})) << "filled half";
    EXPECT_TRUE(PixelIs(*frame, {-0.3f, -4}, {0, 1, 1})) << "filled half";
    EXPECT_TRUE(PixelIs(*frame, {0.3f, -4}, Color::black())) << "unfilled half";
    EXPECT_TRUE(PixelIs(*frame, {2.1f, -4}, Color::black())) << "unfilled half";
    EXPECT_TRUE(PixelIs(*frame, {0, 6}, Color::black())) << "camera background";

    // The PNG round trip keeps every pixel.
    const auto png = frame->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    const std::string file = ::testing::TempDir() + "offscreen-frame.png";
    ASSERT_TRUE(frame->WritePng(file));
    const auto back = Texture2D::LoadFile(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixels(), frame->pixels());
}

TEST_F(OffscreenTest, AFileTextureLetsGoOfItsPixelsOnceUploadedAndDecodesThemAgainWhenWanted) {
    const Color green = Color::green(), yellow{1, 1, 0};
    const std::string file = ::testing::TempDir() + "offscreen-two-tone.png";
    ASSERT_TRUE(testing::TwoToneTexture(green, yellow)->WritePng(file));
    const std::shared_ptr<Texture2D> texture = Texture2D::LoadFile(file);
    ASSERT_NE(texture, nullptr);
    const std::vector<std::uint8_t> decoded = texture->pixels();
    EXPECT_TRUE(texture->holdsPixels());
    MakeSprite("two-tone", texture, {0, 0, 0}, "Default", 0, 4.0f);

    Tick();
    EXPECT_FALSE(texture->holdsPixels()) << "the GPU has them";
    auto frame = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PixelIs(*frame, {-1, 0}, green));
    EXPECT_TRUE(PixelIs(*frame, {1, 0}, yellow));
    EXPECT_EQ(texture->GetPixel(0, 0), green) << "read back from the file";
    EXPECT_EQ(texture->pixels(), decoded);

    // Another context uploads it afresh, from the file again.
    Tick();
    EXPECT_FALSE(texture->holdsPixels());
    window_.reset();
    window_ = std::make_unique<GameWindow>(WindowOptions{"test", 72, 128, true, false});
    window_->Attach(engine());
    Tick();
    frame = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PixelIs(*frame, {-1, 0}, green));
    EXPECT_TRUE(PixelIs(*frame, {1, 0}, yellow));

    // Once written to, the pixels are the texture's own: kept, and drawn as written.
    texture->SetPixel(7, 0, Color::red());
    texture->Apply();
    Tick();
    EXPECT_TRUE(texture->holdsPixels());
    EXPECT_EQ(texture->GetPixel(7, 0), Color::red());
    EXPECT_EQ(texture->GetPixel(0, 0), green);
}

// The window's events reach the game's input: a press, then the window losing focus, which lets go
// of the press (its release goes to another window) and tells the game (which pauses a duel).
TEST_F(OffscreenTest, AWindowLosingFocusTellsTheInputAndLetsGoOfWhatWasHeld) {
    Tick();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 30;
    press.button.y = 40;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    window_->PumpEvents();
    Tick();
    ASSERT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::focusLost());

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&lost), 1) << SDL_GetError();
    window_->PumpEvents();
    Tick();
    EXPECT_TRUE(Input::focusLost());
    EXPECT_FALSE(Input::GetMouseButton(0));
    Tick();
    EXPECT_FALSE(Input::focusLost()) << "once, in the frame it happened";
    EXPECT_EQ(Screen::width(), 72) << "the window's size stays the drawable's";
}

}  // namespace
}  // namespace canopy
