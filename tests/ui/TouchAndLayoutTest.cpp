// World touches through the injected input path, the object button, panels opened under the
// canvas, the scaler's width-or-height choice, screen layout factors at several screens, anchor
// and pivot presets, hiding by moving away, and the camera's field of view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "objects/Texture2DHelper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "testing/EngineFixture.h"
#include "ui/CameraAdjust.h"
#include "ui/ObjectButton.h"
#include "ui/RectTransformHelper.h"
#include "ui/SceneObjectHide.h"
#include "ui/ScreenPosSetter.h"
#include "ui/UICommen.h"
#include "ui/UIScale.h"
#include "ui/WorldTouchAble.h"
#include "ui/WorldTouchEvent.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

class TouchTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is static state, so it is set here rather than assumed. Pixel positions in the
        // tests, such as the centre (360, 640), hold only for 720 x 1280.
        Screen::SetSize(720, 1280);
        GameObject& cam = GameObject::Create(Camera::kMainCameraName);
        // Set back along z from the targets at z 0, with x and y at 0, so the world origin is seen
        // at the screen centre.
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas_ = &canvas.AddComponent<Canvas>();
        GameObject::Create("touch").AddComponent<WorldTouchEvent>();
    }
    void TearDown() override {
        // Some tests change the size, which outlives the fixture, so it is put back for whichever
        // test runs next.
        Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
    // A unit box at world (x, 0) recording its events with the frame they came in.
    WorldTouchAble& Target(const char* name, float x, std::vector<std::string>& log) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition({x, 0, 0});
        go.AddComponent<BoxCollider2D>();
        auto& t = go.AddComponent<WorldTouchAble>();
        // The lambdas copy the name but hold log by reference, so log must outlive every event
        // raised on this target.
        const std::string n = name;
        t.onDown += Callback<>::FromLambda([&log, n, this] { log.push_back(n + " down " + Frame()); });
        t.onClick += Callback<>::FromLambda([&log, n, this] { log.push_back(n + " click " + Frame()); });
        t.onBackToNormal +=
            Callback<>::FromLambda([&log, n, this] { log.push_back(n + " normal " + Frame()); });
        return t;
    }
    // Frames counted from the last Press: 0 is the frame of the press, 1 that of a Release
    // straight after it. Without a Press, frame0_ stays 0 and the engine's own count shows.
    std::string Frame() { return std::to_string(engine().frameCount() - frame0_); }
    void Press(Vector2 px) {
        // The tick raises the count before events are delivered. With a count of 5 before the
        // call, frame0_ is 6 and a down event logs 6 - 6 = 0.
        frame0_ = engine().frameCount() + 1;
        Input::InjectPointerDown(px);
        Tick();
    }
    void Release(Vector2 px) {
        // The pointer moves before it goes up, so the release lands at px even when the press was
        // elsewhere. Both are injected before the same tick.
        Input::InjectPointerMove(px);
        Input::InjectPointerUp(px);
        Tick();
    }
    Canvas* canvas_ = nullptr;
    int frame0_ = 0;
};

// In the release frame the clicks of both objects come before the first back-to-normal, which the
// exact order of the log pins down.
TEST_F(TouchTest, ATapRaisesDownClickAndNormalOnEveryObjectUnderIt) {
    std::vector<std::string> log;
    Target("a", 0, log);
    Target("b", 0.4f, log);  // overlaps a at world x 0..0.5 (pixels 360..385)
    Press({370, 640});
    Release({370, 640});
    const std::vector<std::string> expected{"a down 0",  "b down 0",   "a click 1",
                                            "b click 1", "a normal 1", "b normal 1"};
    EXPECT_EQ(log, expected);
    // Dragged off before release: no click, still back to normal.
    log.clear();
    Press({370, 640});
    Release({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"a down 0", "b down 0", "a normal 1", "b normal 1"}));
}

// Calls the handlers directly, with no pointer and no tick, so both entries carry frame 0. The
// last OnTouchUp must add nothing, because BackToNormal has cleared the touch that a click needs.
TEST_F(TouchTest, BackToNormalForgetsTheTouchSoALaterReleaseIsNoClick) {
    std::vector<std::string> log;
    WorldTouchAble& a = Target("a", 0, log);
    a.OnTouchDown();
    a.BackToNormal();
    a.OnTouchUp();
    EXPECT_EQ(log, (std::vector<std::string>{"a down 0", "a normal 0"}));
}

TEST_F(TouchTest, SetButtonsToNormalCallsBackToNormalOnWhatIsUnderThePointer) {
    std::vector<std::string> log;
    WorldTouchAble& a = Target("a", 0, log);
    Target("far", 5, log);
    a.OnTouchDown();
    // Moves the pointer over a and ticks, so that SetButtonsToNormal works from the new position.
    // The object at x 5 is not under it and must stay silent.
    Input::InjectPointerMove({370, 640});
    Tick();
    // Drops the down entry, leaving just what SetButtonsToNormal raises. One tick has run and
    // frame0_ is still 0, hence the 1 in the expected entry.
    log.clear();
    WorldTouchEvent::instance()->SetButtonsToNormal();
    EXPECT_EQ(log, (std::vector<std::string>{"a normal 1"}));
    a.OnTouchUp();
    EXPECT_EQ(log.size(), 1u) << "no click after going back to normal";
}

// The panel covers the pointer during the press, so the object gets no down. With the panel gone,
// the release raises back-to-normal but no click, since a click needs an earlier down on the same
// object.
TEST_F(TouchTest, APressOnTheInterfaceNeverTouchesTheWorldBehindIt) {
    std::vector<std::string> log;
    Target("a", 0, log);
    GameObject& panel = GameObject::Create("panel", &canvas_->transform());
    panel.AddComponent<RectTransform>().SetSizeDelta({100, 100});  // pixels 310..410 x 590..690
    panel.AddComponent<Image>();
    Press({360, 640});
    panel.SetActive(false);  // released over the bare object: it was never touched down
    Release({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"a normal 1"}));
    // Touches count like the mouse: the first finger over the panel hides the object too.
    panel.SetActive(true);
    log.clear();
    Input::InjectTouchDown(0, {360, 640});
    Tick();
    EXPECT_TRUE(log.empty());
}

// Writes down the touch events it is bound to.
class TouchLog final : public Behaviour {
public:
    // A member rather than a captured local, so a copied listener has a list of its own, which is
    // what tells the copy from the original.
    std::vector<std::string> heard;
    void Down() { heard.emplace_back("down"); }
    void Click() { heard.emplace_back("click"); }
    void Normal() { heard.emplace_back("normal"); }
};

// A copied object's touches reach the copy of a listener copied with it, not the original's, and
// still reach a listener outside the copied tree; a tap over both objects shows each its own.
TEST_F(TouchTest, ACopysTouchesReachTheCopiedListenersAndTheOnesOutside) {
    GameObject& box = GameObject::Create("box");
    box.AddComponent<BoxCollider2D>();
    auto& touch = box.AddComponent<WorldTouchAble>();
    auto& inside = GameObject::Create("listener", &box.transform()).AddComponent<TouchLog>();
    auto& outside = GameObject::Create("outside").AddComponent<TouchLog>();
    // Bound by object and method rather than by lambda: copying has to swap the listener, and a
    // pointer captured in a lambda cannot be read from outside it.
    for (TouchLog* log : {&inside, &outside}) {
        touch.onDown += Callback<>::Bind(log, &TouchLog::Down);
        touch.onClick += Callback<>::Bind(log, &TouchLog::Click);
        touch.onBackToNormal += Callback<>::Bind(log, &TouchLog::Normal);
    }
    // Copied after binding and before any touch, so both lists start empty. The copy stays where
    // the original stands, so one tap covers both boxes.
    GameObject& copy = Object::Instantiate(box);
    auto* copiedInside = copy.transform().Find("listener")->gameObject().GetComponent<TouchLog>();
    ASSERT_NE(copiedInside, nullptr);
    Press({360, 640});
    Release({360, 640});
    const std::vector<std::string> once{"down", "click", "normal"};
    EXPECT_EQ(inside.heard, once);
    EXPECT_EQ(copiedInside->heard, once);
    // The outside listener is bound to both boxes, so one tap gives it two of each event. Sorting
    // keeps the check free of which box is served first.
    std::vector<std::string> both = outside.heard;
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{"click", "click", "down", "down", "normal", "normal"}));
}

// Adds images to the touch fixture: three PNG files in a temporary asset root and a button built
// on them by Make. Tests read the current look through Shown.
class ObjectButtonTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Saved before anything that can fail: a failed ASSERT in SetUp skips the test body, but
        // TearDown still runs and restores these roots.
        savedRoots_ = Resources::AssetRoots();
        root_ = fs::temp_directory_path() / ("canopy_objbutton_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Image");
        // The three looks differ in width, so the sprite shown tells which one it is.
        for (auto [name, width] : {std::pair{"normal", 10}, std::pair{"down", 20}, std::pair{"gray", 30}}) {
            ASSERT_TRUE(
                Texture2D(width, 8).WritePng((root_ / "Image" / (std::string(name) + ".png")).string()));
        }
        // The files exist and the new root is set before the rescan. The caches are emptied so
        // that no texture loaded under the old roots answers for the same path.
        Resources::SetAssetRoots({root_.string()});
        Resources::Rescan();
        Texture2D::ClearCache();
        Texture2DHelper::GetInstance().ClearData();
    }
    void TearDown() override {
        // The caches are emptied again so that no image from the temporary folder lives on, and
        // the folder is removed once the roots no longer point at it.
        Resources::SetAssetRoots(savedRoots_);
        Resources::Rescan();
        Texture2D::ClearCache();
        Texture2DHelper::GetInstance().ClearData();
        fs::remove_all(root_);
        TouchTest::TearDown();
    }
    // Gives 10 for the normal look, 20 for down, 30 for gray and 0 when no sprite is set. Make
    // must run first, because renderer_ is null until then.
    float Shown() const { return renderer_->sprite() ? renderer_->sprite()->rect().width : 0; }
    // Builds a button at the world origin, so it lies under the screen centre. It does not tick:
    // the caller decides whether the button has had its first frame.
    ObjectButton& Make() {
        GameObject& go = GameObject::Create("knob");
        renderer_ = &go.AddComponent<SpriteRenderer>();
        go.AddComponent<BoxCollider2D>();
        auto& b = go.AddComponent<ObjectButton>();
        b.normalPath = "Image/normal";
        b.clickDownPath = "Image/down";
        b.GrayPath = "Image/gray";
        b.IsScaleType = true;
        return b;
    }
    fs::path root_;
    std::vector<std::string> savedRoots_;
    SpriteRenderer* renderer_ = nullptr;
};

// A release on the button adds two ups and one click, a release off it one up and no click. So ups
// goes from 2 to 3 while clicks stays at 1.
TEST_F(ObjectButtonTest, PressShowsTheDownLookAndScalesAClickRunsUpTwiceAndClickOnce) {
    ObjectButton& button = Make();
    int downs = 0, ups = 0, clicks = 0;
    button.AddDownUp(Callback<>::FromLambda([&] { ++downs; }), Callback<>::FromLambda([&] { ++ups; }));
    button.AddClick(Callback<>::FromLambda([&] { ++clicks; }));
    Tick();
    Press({360, 640});
    EXPECT_FLOAT_EQ(Shown(), 20);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.2f);
    EXPECT_EQ(downs, 1);
    // Five pixels from the press but still on the box: a small drag within the button counts as a
    // click.
    Release({365, 640});
    EXPECT_FLOAT_EQ(Shown(), 10);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(clicks, 1);
    // Released off the button: up once, no click.
    Press({360, 640});
    Release({50, 50});
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(clicks, 1);
    // A later AddClick replaces the earlier callback.
    int other = 0;
    button.AddClick(Callback<>::FromLambda([&] { ++other; }));
    Press({360, 640});
    Release({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 1);
}

// The gray look must last through a whole tap, not just until the next press or release. Enabling
// brings the normal look back at once, without a tick.
TEST_F(ObjectButtonTest, DisabledButtonsAreGreyAndTakeNoPresses) {
    ObjectButton& button = Make();
    int clicks = 0;
    button.AddClick(Callback<>::FromLambda([&] { ++clicks; }));
    Tick();
    button.SetClickEnable(false);
    EXPECT_FLOAT_EQ(Shown(), 30);
    Press({360, 640});
    Release({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(Shown(), 30);
    button.SetClickEnable(true);
    EXPECT_FLOAT_EQ(Shown(), 10);
    Press({360, 640});
    Release({360, 640});
    EXPECT_EQ(clicks, 1);
}

// No tick runs between Make and the check, so SetClickEnable itself has to get hold of the
// renderer.
TEST_F(ObjectButtonTest, ADisabledButtonIsGreyEvenBeforeItsFirstFrame) {
    ObjectButton& button = Make();
    button.SetClickEnable(false);  // its renderer not taken yet
    EXPECT_FLOAT_EQ(Shown(), 30);
}

// One UICommen opens the template and another closes the result: the panel's own, which came along
// with the copy.
TEST_F(TouchTest, PanelsOpenUnderTheCanvasWithTheirLocalPlacementAndCloseThemselves) {
    // Lives until the body ends, so OpenUIPrefab still points at a live template when OpenUI
    // copies it.
    Scene templates("T");
    GameObject& shop = templates.CreateGameObject("Shop");
    shop.AddComponent<RectTransform>();
    shop.transform().SetLocalPosition({30, -40, 0});
    auto& closer = shop.AddComponent<UICommen>();
    GameObject& opener = GameObject::Create("opener");
    auto& commen = opener.AddComponent<UICommen>();
    commen.OpenUIPrefab = &shop;
    (void)closer;
    GameObject* panel = commen.OpenUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, "Shop");
    EXPECT_EQ(panel->transform().parent(), &canvas_->transform());
    // The local placement is carried over, not the world one, so the numbers are the template's
    // own whatever the canvas's transform is.
    EXPECT_EQ(panel->transform().localPosition(), Vector3(30, -40, 0));
    EXPECT_TRUE(panel->activeInHierarchy());
    // Taken before closing, because the raw pointer must not be used once the object is gone. A
    // Ref compares equal to nullptr after its object is destroyed.
    const Ref<GameObject> opened = panel;
    panel->GetComponent<UICommen>()->CloseUI();
    Tick();
    EXPECT_EQ(opened, nullptr);
}

// The limit is a ratio of 16:9, about 1.778. 1920 x 1080 meets it exactly and gives 1, while 1600
// x 1000 is landscape but only 1.6 and gives 0.
TEST_F(TouchTest, TheScalerFollowsWidthOnPortraitAndHeightFromSixteenToNine) {
    struct Case {
        int w, h;
        float match;
    };
    for (const Case& c : {Case{720, 1280, 0}, Case{1080, 2340, 0}, Case{1920, 1080, 1}, Case{2560, 1080, 1},
                          Case{1600, 1000, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        GameObject& go = GameObject::Create("c");
        auto& scaler = go.AddComponent<CanvasScaler>();
        // Neither 0 nor 1, so each expected result shows that the value was really written.
        scaler.matchWidthOrHeight = 0.5f;
        go.AddComponent<UIScale>();
        Tick();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
    }
}

class LayoutTest : public testing::EngineTest {
protected:
    void TearDown() override {
        Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
};

// The factor is the screen's width-to-height ratio over that of 720 x 1280, which is 0.5625. For
// 1536 x 2048 it is 0.75 / 0.5625 = 1.3333, so a scale of 2 becomes 2.6667.
TEST_F(LayoutTest, CentredObjectsFollowTheScreenWidthWithinTheScaleBounds) {
    struct Case {
        int w, h;
        float position, scale;
    };
    // The two bounds act differently. 2048 x 1536 gives 2.3704, which the position uses whole
    // while the scale is held at 2. 400 x 1280 gives 0.5556, and both position and scale are
    // raised to 0.6.
    const Case cases[] = {
        {720, 1280, 1, 1},          {1080, 2340, 0.820513f, 0.820513f}, {1536, 2048, 1.333333f, 1.333333f},
        {2048, 1536, 2.370370f, 2},  // the scale stops at MaxScaleRate
        {400, 1280, 0.6f, 0.6f},     // a below MinScaleRate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        GameObject& go = GameObject::Create("mid");
        go.transform().SetLocalPosition({1, -2, 3});
        go.transform().SetLocalScale({2, 0.5f, 1});
        go.AddComponent<ScreenPosSetter>();
        Tick();
        const Vector3 p = go.transform().localPosition();
        const Vector3 s = go.transform().localScale();
        EXPECT_NEAR(p.x, 1 * c.position, 1e-4f);
        EXPECT_NEAR(p.y, -2 * c.position, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 3);
        EXPECT_NEAR(s.x, 2 * c.scale, 1e-4f);
        EXPECT_NEAR(s.y, 0.5f * c.scale, 1e-4f);
        EXPECT_FLOAT_EQ(s.z, 1);
    }
}

TEST_F(LayoutTest, EdgeTypesStayOnTheDesignScreenAndLayOutAgainWhenTheScreenChanges) {
    // Must exist before the first tick, whose layout writes the resolution line checked below.
    LogCapture log;
    GameObject& go = GameObject::Create("top");
    go.transform().SetLocalPosition({1, 5, 0});
    auto& setter = go.AddComponent<ScreenPosSetter>();
    setter.PosType = ScreenPosType::ScreenPosType_Top;
    Tick();
    EXPECT_EQ(go.transform().localPosition(), Vector3(1, 5, 0));
    EXPECT_TRUE(log.Contains("Resolution :720 X1280"));
    // A wider screen moves and scales it from the recorded start, not from where it is now.
    Screen::SetSize(1080, 1280);  // a = 1.5
    Tick();
    const Vector3 wide = go.transform().localPosition();
    EXPECT_NEAR(wide.x, 1.5f, 1e-4f);
    EXPECT_NEAR(go.transform().localScale().x, 1.5f, 1e-4f);
    // Three more frames at the same size. A layout that ran again from the moved place would turn
    // x 1.5 into 2.25.
    Tick(3);
    EXPECT_EQ(go.transform().localPosition(), wide);  // unchanged screen: no new layout
    Screen::SetSize(720, 1280);
    Tick();
    EXPECT_EQ(go.transform().localPosition(), wide);  // back on 9:16 an edge type changes nothing
    EXPECT_EQ(setter.StartPos, Vector3(1, 5, 0));
}

// On the axis not tied to an edge, the place is the start times a: x is 2 * 1.3333 = 2.6667 for
// Top and Bottom, y is 5 * 1.3333 = 6.6667 for Left and Right.
TEST_F(LayoutTest, EdgeTypesKeepTheirDistanceToTheirEdgeOnAnotherScreen) {
    // 1536 x 2048: a = 1.3333, 0.00625 world units per pixel, 100 design pixels per world unit.
    struct Case {
        ScreenPosType type;
        float x, y;
    };
    using T = ScreenPosType;
    const Case cases[] = {
        {T::ScreenPosType_Top, 2.666667f, 3.1f},
        {T::ScreenPosType_Bottom, 2.666667f, 5.233333f},
        {T::ScreenPosType_Left, 3.466667f, 6.666667f},
        {T::ScreenPosType_Right, -0.133333f, 6.666667f},
    };
    Screen::SetSize(1536, 2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject& go = GameObject::Create("edge");
        go.transform().SetLocalPosition({2, 5, 0.5f});
        go.transform().SetLocalScale({1, 2, 3});
        // The type is set after the component is added but before the tick that does the first
        // layout, so that layout already uses it.
        go.AddComponent<ScreenPosSetter>().PosType = c.type;
        Tick();
        EXPECT_NEAR(go.transform().localPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(go.transform().localPosition().y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(go.transform().localPosition().z, 0.5f);
        EXPECT_NEAR(go.transform().localScale().x, 1.333333f, 1e-4f);
        EXPECT_NEAR(go.transform().localScale().y, 2.666667f, 1e-4f);
        EXPECT_FLOAT_EQ(go.transform().localScale().z, 3);
    }
}

// A point preset's number is its row plus its column: v_top 10 + h_center 2 = 12, TopCenter. The
// numbers from 34 on do not follow that pattern.
TEST_F(LayoutTest, AnchorPresetsSetTheirAnchorsAndThePosition) {
    struct Case {
        AnchorPresets preset;
        int number;  // what a scene stores
        Vector2 min, max;
    };
    using A = AnchorPresets;
    const Case cases[] = {
        {A::TopLeft, 11, {0, 1}, {0, 1}},
        {A::TopCenter, 12, {0.5f, 1}, {0.5f, 1}},
        {A::TopRight, 13, {1, 1}, {1, 1}},
        {A::MiddleLeft, 21, {0, 0.5f}, {0, 0.5f}},
        {A::MiddleCenter, 22, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {A::MiddleRight, 23, {1, 0.5f}, {1, 0.5f}},
        {A::BottomLeft, 31, {0, 0}, {0, 0}},
        {A::BottonCenter, 32, {0.5f, 0}, {0.5f, 0}},
        {A::BottomRight, 33, {1, 0}, {1, 0}},
        {A::VertStretchLeft, 35, {0, 0}, {0, 1}},
        {A::VertStretchRight, 36, {1, 0}, {1, 1}},
        {A::VertStretchCenter, 37, {0.5f, 0}, {0.5f, 1}},
        {A::HorStretchTop, 38, {0, 1}, {1, 1}},
        {A::HorStretchMiddle, 39, {0, 0.5f}, {1, 0.5f}},
        {A::HorStretchBottom, 40, {0, 0}, {1, 0}},
        {A::StretchAll, 41, {0, 0}, {1, 1}},
        // Position only.
        {A::BottomStretch, 34, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::h_left, 1, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::h_center, 2, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::h_right, 3, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::v_top, 10, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::v_mid, 20, {0.3f, 0.3f}, {0.7f, 0.7f}},
        {A::v_bottom, 30, {0.3f, 0.3f}, {0.7f, 0.7f}},
    };
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        GameObject& go = GameObject::Create("r", &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        // No preset in the table sets these anchors, so one that changes the position only is
        // recognised by leaving 0.3 and 0.7 in place.
        rt.SetAnchorMin({0.3f, 0.3f});
        rt.SetAnchorMax({0.7f, 0.7f});
        // Pins the enum values: scenes store the number, so a renumbered preset would load as
        // another one.
        EXPECT_EQ(static_cast<int>(c.preset), c.number);
        RectTransformHelper::SetAnchor(rt, static_cast<AnchorPresets>(c.number), 12, -7);
        EXPECT_EQ(rt.anchorMin(), c.min);
        EXPECT_EQ(rt.anchorMax(), c.max);
        EXPECT_EQ(rt.anchoredPosition(), Vector2(12, -7));
    }
    struct PivotCase {
        int preset;
        Vector2 pivot;
    };
    // Nine numbers set a corner, an edge middle or the centre. 34 must leave the pivot alone, so
    // its row expects the value set beforehand, (0.2, 0.9).
    const PivotCase pivots[] = {{11, {0, 1}},       {12, {0.5f, 1}},   {13, {1, 1}}, {21, {0, 0.5f}},
                                {22, {0.5f, 0.5f}}, {23, {1, 0.5f}},   {31, {0, 0}}, {32, {0.5f, 0}},
                                {33, {1, 0}},       {34, {0.2f, 0.9f}}};
    for (const PivotCase& c : pivots) {
        SCOPED_TRACE(c.preset);
        GameObject& go = GameObject::Create("p", &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetPivot({0.2f, 0.9f});
        RectTransformHelper::SetPivot(rt, static_cast<PivotPresets>(c.preset));
        EXPECT_EQ(rt.pivot(), c.pivot);
    }
}

// Hiding works by position alone: the object stays active, and a single SceneObjectHide serves it
// however often SetVisible is called.
TEST_F(LayoutTest, HidingMovesFarAwayAndShowingRestoresTheExactPlace) {
    GameObject& go = GameObject::Create("tree");
    go.transform().SetLocalPosition({1.25f, -3.5f, 0.1f});
    SceneObjectHide::SetVisible(&go, true);  // visible already: stays put
    EXPECT_EQ(go.transform().localPosition(), Vector3(1.25f, -3.5f, 0.1f));
    SceneObjectHide::SetVisible(&go, false);
    EXPECT_EQ(go.transform().localPosition(), SceneObjectHide::FarAwayPos);
    // Recording the place again here would save FarAwayPos, and the next show would leave the
    // object out there.
    SceneObjectHide::SetVisible(&go, false);  // hiding twice keeps the first place
    SceneObjectHide::SetVisible(&go, true);
    EXPECT_EQ(go.transform().localPosition(), Vector3(1.25f, -3.5f, 0.1f));
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(go.GetComponents<SceneObjectHide>().size(), 1u);
    // A null object must be accepted; the test only has to get past this call without a crash.
    SceneObjectHide::SetVisible(nullptr, false);
}

// The height the screen would have at width 1920 is set against 1080. 1440 x 1080 gives 1080 *
// 1920 / 1440 = 1440, so 60 degrees become 80. 2560 x 1080 gives 810, below 1080, and the angle
// stays at 60 instead of shrinking.
TEST_F(LayoutTest, TheFieldOfViewWidensOnceForScreensTallerThanTheReference) {
    struct Case {
        int w, h;
        float factor;
    };
    // For 720 x 1280 the height is 1280 * 1920 / 720 = 3413.33, and the whole number 3413 is
    // expected. Keeping the fraction would add about 0.0185 degrees, more than the 0.001 allowed.
    for (const Case& c : {Case{1920, 1080, 1}, Case{2560, 1080, 1}, Case{720, 1280, 3413.0f / 1080},
                          Case{1440, 1080, 1440.0f / 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        GameObject& go = GameObject::Create("cam");
        auto& camera = go.AddComponent<Camera>();
        camera.SetOrthographic(false);
        camera.SetFieldOfView(60);
        go.AddComponent<CameraAdjust>();
        Tick();
        EXPECT_NEAR(camera.fieldOfView(), 60 * c.factor, 1e-3f);
        // Neither a new size nor a second frame may widen the angle again. In the 720 x 1280 case
        // the size stays the same, so there the second frame alone is tested.
        Screen::SetSize(720, 1280);
        Tick();
        EXPECT_NEAR(camera.fieldOfView(), 60 * c.factor, 1e-3f);  // once only
    }
}

}  // namespace
}  // namespace canopy
