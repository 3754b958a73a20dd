// What the widgets need from the platform's interface layer: the canvas scaler's match modes,
// text that wraps inside its rectangle (read back as pixels from the offscreen context), pointer
// notifications for world colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ColliderPointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// The shipped reference is 720 by 1280, so each screen gives two ratios, width/720 and
// height/1280. Expand takes the smaller and Shrink the larger. At 1920x1080 they are 2.67 and
// 0.84, so Expand yields 0.84 and Shrink 2.67.
TEST(CanvasScalerModes, ExpandKeepsTheReferenceOnScreenShrinkFillsIt) {
    CanvasScaler scaler;
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        int width, height;
        float scale;
    };
    using M = CanvasScaler::ScreenMatchMode;
    const Case cases[] = {
        {M::Expand, 720, 1280, 1},
        {M::Shrink, 720, 1280, 1},
        {M::Expand, 1080, 2340, 1.5f},  // width ratio 1.5 < height ratio 1.83
        {M::Shrink, 1080, 2340, 2340.0f / 1280},
        {M::Expand, 1920, 1080, 1080.0f / 1280},  // landscape: the height limits
        {M::Shrink, 1920, 1080, 1920.0f / 720},
    };
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(scaler.ScaleFactor(c.width, c.height), c.scale, 1e-5f);
    }
}

// The scale follows every change of the screen and of the settings between calls.
TEST(CanvasScalerModes, EveryChangeOfScreenOrSettingsMovesTheScale) {
    CanvasScaler scaler;
    // Two widths at one height: 1080/720 is 1.5 and 1440/720 is 2, so an answer kept from the
    // first call would show up in the second.
    EXPECT_NEAR(scaler.ScaleFactor(1080, 2340), 1.5f, 1e-5f);  // match 0: the width's ratio
    EXPECT_NEAR(scaler.ScaleFactor(1440, 2340), 2.0f, 1e-5f);
    // Match 1 hands the choice to the height: 2340/1280 is about 1.83, although the screen is the
    // same as in the call before.
    scaler.matchWidthOrHeight = 1;
    EXPECT_NEAR(scaler.ScaleFactor(1440, 2340), 2340.0f / 1280, 1e-5f);
    // Halving the reference height doubles the height's ratio to about 3.66.
    scaler.referenceResolution = {720, 640};
    EXPECT_NEAR(scaler.ScaleFactor(1440, 2340), 2340.0f / 640, 1e-5f);
    // Expand disregards matchWidthOrHeight, still 1 here, and takes the smaller of 1440/720 = 2
    // and 2340/640 = 3.66.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(scaler.ScaleFactor(1440, 2340), 2.0f, 1e-5f);
}

// Draws one white label in a 240 by 320 offscreen window. Tests change the text or its box, then
// compare the pixels that Read finds with the lines that DrawnLines reports.
class TextWrapTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<GameWindow>(WindowOptions{"test", 240, 320, true, false});
        } catch (const WindowError& e) {
            // A fatal failure in SetUp keeps the test body from running, so no test sees a null
            // text_. TearDown still runs and copes with an empty window_.
            FAIL() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& label = GameObject::Create("label", &canvas.transform());
        auto& rt = label.AddComponent<RectTransform>();
        // The box is centred in the 240 pixel window, so it reaches 60 pixels to either side of
        // column 120. A height of 300 leaves room for many lines of size 20.
        rt.SetSizeDelta({120, 300});  // pixels 60..180 across
        text_ = &label.AddComponent<Text>();
        text_->fontSize = 20;
        text_->SetColor(Color::white());
        text_->SetText("Wrapped text stays inside its own box");
    }
    void TearDown() override {
        // The window was attached to the engine, so it goes while the engine is still up.
        window_.reset();
        Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
    // Lit columns' extent and the number of separate bands of lit rows.
    struct Ink {
        // The extremes start inverted so that the first lit pixel replaces both. A blank frame
        // leaves right at -1 and bands at 0.
        int left = 1 << 30, right = -1, bands = 0;
    };
    // Renders a frame and scans it row by row. A band is a run of lit rows, so it equals a line of
    // text as long as a dark row parts it from the next: lit, lit, dark, lit counts as 2.
    Ink Read() {
        Tick();
        const auto frame = engine().GetSystem<RenderSystem>().ReadFrame();
        Ink ink;
        bool inBand = false;
        for (int y = frame->height() - 1; y >= 0; --y) {
            bool lit = false;
            for (int x = 0; x < frame->width(); ++x) {
                if (frame->GetPixel(x, y).r > 0.5f) {
                    lit = true;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
            // Only the step from a dark row to a lit one opens a band; further lit rows belong to
            // the same one.
            if (lit && !inBand) {
                ++ink.bands;
            }
            inBand = lit;
        }
        return ink;
    }
    std::unique_ptr<GameWindow> window_;
    Text* text_ = nullptr;
};

TEST_F(TextWrapTest, WrappedLinesStayInsideTheRectangleOverflowingOnesRunPastIt) {
    const Ink overflow = Read();
    EXPECT_EQ(overflow.bands, 1);
    // Column 200 lies well beyond the box's right edge at 180, so the single line really left the
    // box.
    EXPECT_GT(overflow.right, 200);

    text_->horizontalOverflow = HorizontalWrapMode::Wrap;
    const Ink wrapped = Read();
    EXPECT_GE(wrapped.left, 60);
    EXPECT_LE(wrapped.right, 180);
    EXPECT_GE(wrapped.bands, 3);
    const std::vector<std::string> lines = text_->DrawnLines();
    EXPECT_EQ(static_cast<int>(lines.size()), wrapped.bands);
    // Breaks fall at spaces, which they swallow.
    std::string joined;
    for (const std::string& line : lines) {
        // Stops here on an empty line, because front() and back() are undefined on an empty
        // string.
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Putting one space back per break must restore the original text, which shows that no
        // word was lost, repeated or split.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text_->text());
}

TEST_F(TextWrapTest, AWordWiderThanTheBoxBreaksInsideItAndHardBreaksStay) {
    text_->horizontalOverflow = HorizontalWrapMode::Wrap;
    text_->SetText("Incomprehensibilities\nok");
    const Ink ink = Read();
    EXPECT_LE(ink.right, 180);
    const std::vector<std::string> lines = text_->DrawnLines();
    // At least two pieces of the long word plus the line after the hard break.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "ok");
    std::string word;
    // Skips the last line, "ok". Writing i + 1 on the left avoids size() - 1, which would wrap
    // around for an empty vector.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        word += lines[i];
    }
    EXPECT_EQ(word, "Incomprehensibilities");
    // Characters of scripts without spaces break between any two of them.
    text_->SetText("弓箭手在树上等待敌人出现然后射箭");
    // No frame is drawn in between: DrawnLines already answers for the new text. Sixteen
    // full-width characters at size 20 need about 320 pixels, far more than 120.
    const std::vector<std::string> cjk = text_->DrawnLines();
    EXPECT_GE(cjk.size(), 2u);
}

TEST_F(TextWrapTest, LinesFollowTheBoxWidthAndTheScaleBetweenFrames) {
    text_->horizontalOverflow = HorizontalWrapMode::Wrap;
    const int narrow = Read().bands;
    ASSERT_GE(narrow, 3);
    RectTransform* rt = text_->gameObject().GetComponent<RectTransform>();
    rt->SetSizeDelta({220, 300});
    const Ink wide = Read();
    EXPECT_LT(wide.bands, narrow);
    EXPECT_EQ(static_cast<int>(text_->DrawnLines().size()), wide.bands);
    // Twice the scale: glyphs rasterised at twice the pixel size, so the same box holds less.
    text_->transform().SetLocalScale({2, 2, 1});
    // At scale 2 this box covers the same 220 by 300 pixels as before, but for wrapping it is 110
    // units wide, close to the first box of 120. The line count therefore returns to the narrow
    // one.
    rt->SetSizeDelta({110, 150});
    EXPECT_EQ(static_cast<int>(text_->DrawnLines().size()), narrow);
    // Each Read draws its own frame. Nothing changes between the two, so both measure the same
    // picture.
    EXPECT_GT(Read().right - Read().left, wide.right - wide.left);
}

// Keeps the notifications in order of arrival, so a test can check their sequence as well as their
// number.
struct PressRecorder final : Behaviour, ColliderPointerHandler {
    std::vector<std::string> calls;
    void OnMouseDown() override { calls.push_back("down"); }
    void OnMouseUp() override { calls.push_back("up"); }
    void OnMouseUpAsButton() override { calls.push_back("click"); }
};

class ColliderPointerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
        GameObject& cam = GameObject::Create(Camera::kMainCameraName);
        // The boxes sit at z 0 and 1, so seen from -10 the smaller z is the nearer one.
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
    }
    PressRecorder& Box(const char* name, Vector3 at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider2D>();
        auto& r = go.AddComponent<PressRecorder>();
        // The result is not needed; the call makes sure the system is there before the first tap.
        engine().GetSystem<ColliderPointerEvents>();
        return r;
    }
    // Press and release fall in separate frames, with the move delivered just ahead of the
    // release, so a drag ends at its new position.
    void Tap(Vector2 down, Vector2 up) {
        Input::InjectPointerDown(down);
        Tick();
        Input::InjectPointerMove(up);
        Input::InjectPointerUp(up);
        Tick();
    }
};

TEST_F(ColliderPointerTest, PressReleaseAndClickGoToTheColliderNearestTheCamera) {
    // World (0, 0) is pixel (360, 640); a unit box spans 50 px each way.
    PressRecorder& back = Box("back", {0, 0, 1});
    // Shifted by 0.3, or 30 pixels, it covers columns 340 to 440 while the back box covers 310 to
    // 410. Pixel 360 hits both, 380 both, and 320 only the back one.
    PressRecorder& front = Box("front", {0.3f, 0, 0});
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(front.calls, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(back.calls.empty());
    front.calls.clear();
    // Released elsewhere: up, no click. Pressed on nothing: nobody hears.
    Tap({380, 640}, {100, 100});
    EXPECT_EQ(front.calls, (std::vector<std::string>{"down", "up"}));
    Tap({100, 100}, {380, 640});
    // The list was not cleared after the previous tap, so 2 means that this one added nothing.
    EXPECT_EQ(front.calls.size(), 2u);
    // The back box alone where the front one is not.
    Tap({320, 640}, {320, 640});
    // back.calls was never cleared, so the exact match also proves that none of the earlier taps
    // reached the back box.
    EXPECT_EQ(back.calls, (std::vector<std::string>{"down", "up", "click"}));
}

}  // namespace
}  // namespace canopy
