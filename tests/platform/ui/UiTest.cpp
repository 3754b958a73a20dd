// Canvas scaling, rectangle layout, hit testing with buttons, and text on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/LookupCache.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class UiTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
        GameObject& go = GameObject::Create("Canvas");
        canvas_ = &go.AddComponent<Canvas>();
        scaler_ = &go.AddComponent<CanvasScaler>();
    }
    void TearDown() override {
        Screen::SetSize(720, 1280);
        Screen::SetPixelsPerPoint(1);
        EngineTest::TearDown();
    }
    RectTransform& Element(const std::string& name, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent ? parent : &canvas_->transform());
        return go.AddComponent<RectTransform>();
    }
    // Ticks a frame and gives the red byte of each quad drawn, in draw order.
    std::vector<int> DrawnReds() {
        Tick();
        std::vector<int> reds;
        for (const auto& d : engine().GetSystem<RenderSystem>().nullDevice().draws()) {
            for (std::size_t q = 0; q < d.quadCount; ++q) {
                reds.push_back(d.vertices[q * 4].r);
            }
        }
        return reds;
    }
    Canvas* canvas_ = nullptr;
    CanvasScaler* scaler_ = nullptr;
};

TEST_F(UiTest, CanvasScaleFollowsWidthHeightOrABlend) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {720, 1280, 0, 1.0f},
        {1080, 1920, 0, 1.5f},
        {1080, 1920, 1, 1.5f},
        {1080, 2340, 0, 1.5f},
        {1080, 2340, 1, 2340.0f / 1280.0f},
        // Landscape: 2.667x wider, 0.844x as tall; the logarithmic blend meets at 1.5.
        {1920, 1080, 0.5f, 1.5f},
        {1920, 1080, 0, 1920.0f / 720.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        scaler_->matchWidthOrHeight = c.match;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas_->size().x, static_cast<float>(c.width) / c.scale, 1e-2f);
        // A point 100 canvas units right of the centre lands 100 * scale pixels right of the screen's.
        RectTransform& probe = Element("probe");
        probe.SetAnchoredPosition({100, 0});
        engine().GetSystem<UISystem>().UpdateLayout();
        EXPECT_NEAR(probe.transform().position().x, static_cast<float>(c.width) / 2 + 100 * c.scale, 1e-2f);
        Object::DestroyImmediate(probe.gameObject());
    }
}

TEST_F(UiTest, AnchorsPivotAndSizeLayOutAgainstTheParentRectangle) {
    Screen::SetSize(1080, 2340);  // match width: scale 1.5, canvas 720 x 1560
    // Top-right corner, pivot at its own top-right, 10 units in.
    RectTransform& corner = Element("corner");
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({100, 50});
    corner.SetAnchoredPosition({-10, -10});
    EXPECT_EQ(corner.transform().localPosition(), (Vector3{350, 770, 0}));
    EXPECT_EQ(corner.rect(), Rect(-100, -50, 100, 50));
    // Stretched over the canvas minus a 10-unit margin.
    RectTransform& panel = Element("panel");
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetSizeDelta({-20, -20});
    EXPECT_EQ(panel.size(), (Vector2{700, 1540}));
    // A child of a bottom-left pivoted parent: local positions are from the parent's pivot.
    RectTransform& box = Element("box", &panel.transform());
    box.SetPivot({0, 0});
    box.SetSizeDelta({200, 100});
    RectTransform& child = Element("child", &box.transform());
    child.SetSizeDelta({20, 20});
    child.SetAnchoredPosition({5, 0});
    EXPECT_EQ(child.transform().localPosition(), (Vector3{105, 50, 0}));
    // Moving the transform directly is seen as a new anchored position.
    child.transform().SetLocalPosition({100, 60, 0});
    EXPECT_EQ(child.anchoredPosition(), (Vector2{0, 10}));
    // A screen change moves anchored elements with their anchors.
    Screen::SetSize(720, 1280);
    engine().GetSystem<UISystem>().UpdateLayout();
    EXPECT_EQ(corner.transform().localPosition(), (Vector3{350, 630, 0}));
    EXPECT_EQ(panel.size(), (Vector2{700, 1260}));
    // A stretched element moved to another parent takes that parent's size.
    RectTransform& fill = Element("fill", &panel.transform());
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    fill.SetSizeDelta({0, 0});
    EXPECT_EQ(fill.size(), (Vector2{700, 1260}));
    fill.transform().SetParent(&box.transform(), false);
    EXPECT_EQ(fill.size(), (Vector2{200, 100}));
}

// Sizes kept while a layout pass is open follow every change made in it, and none outlives it.
TEST_F(UiTest, SizesKeptInALayoutPassFollowEveryChangeAndNoneOutlivesIt) {
    RectTransform& panel = Element("panel");
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetSizeDelta({-20, -20});
    RectTransform& box = Element("box", &panel.transform());
    RectTransform& fill = Element("fill", &box.transform());
    box.SetAnchorMin({0, 0});
    box.SetAnchorMax({1, 1});
    box.SetSizeDelta({0, 0});
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    fill.SetSizeDelta({0, 0});
    {
        const RectTransform::LayoutPass pass;
        EXPECT_EQ(fill.size(), (Vector2{700, 1260}));
        panel.SetSizeDelta({-120, -20});
        EXPECT_EQ(fill.size(), (Vector2{600, 1260}));
        panel.SetAnchorMin({0.5f, 0});
        EXPECT_EQ(fill.size(), (Vector2{240, 1260}));
        panel.SetSizeWithCurrentAnchors(1, 1000);
        EXPECT_EQ(fill.size(), (Vector2{240, 1000}));
        box.SetAnchorMax({0.5f, 1});
        EXPECT_EQ(fill.size(), (Vector2{120, 1000}));
        fill.transform().SetParent(&panel.transform(), false);
        EXPECT_EQ(fill.size(), (Vector2{240, 1000}));
    }
    // Outside a pass a change of the screen or of the scaler shows at once.
    fill.transform().SetParent(&canvas_->transform(), false);
    EXPECT_EQ(fill.size(), (Vector2{720, 1280}));
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(fill.size(), (Vector2{720, 1560}));
    scaler_->referenceResolution = {1080, 1280};
    EXPECT_EQ(fill.size(), (Vector2{1080, 2340}));
}

// A text that neither changes nor moves hands on the glyph quads it drew last; after every kind of
// change it draws what a fresh copy of it draws (a copy keeps none).
TEST_F(UiTest, AKeptTextDrawsAsAFreshCopyAfterEveryChange) {
    RectTransform& panel = Element("panel");
    panel.SetSizeDelta({500, 300});
    RectTransform& label = Element("label", &panel.transform());
    label.SetSizeDelta({300, 100});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText("Canopy 12");
    GameObject* copy = nullptr;
    // The interface's quads: the text's, then its fresh copy's.
    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        if (copy != nullptr) {
            Object::DestroyImmediate(*copy);
        }
        copy = &Object::Instantiate(label.gameObject(), &panel.transform());
        Tick();
        std::vector<SpriteVertex> quads;
        for (const auto& d : engine().GetSystem<RenderSystem>().nullDevice().draws()) {
            quads.insert(quads.end(), d.vertices.begin(), d.vertices.end());
        }
        ASSERT_EQ(quads.size() % 8, 0u);
        const std::size_t half = quads.size() / 2;
        EXPECT_GT(half, 0u);
        for (std::size_t i = 0; i < half; ++i) {
            const SpriteVertex& a = quads[i];
            const SpriteVertex& b = quads[half + i];
            ASSERT_EQ((std::vector<float>{a.x, a.y, a.u, a.v}), (std::vector<float>{b.x, b.y, b.u, b.v}))
                << "vertex " << i;
            ASSERT_EQ((std::vector<int>{a.r, a.g, a.b, a.a}), (std::vector<int>{b.r, b.g, b.b, b.a}))
                << "vertex " << i;
        }
    };
    check("first frame");
    check("still");
    text.SetText("Canopy 13");
    check("new text");
    text.SetColor(Color::red());
    check("new colour");
    panel.transform().SetLocalPosition({40, -30, 0});
    check("the parent moved");
    label.SetSizeDelta({200, 80});
    check("a smaller rectangle");
    text.alignment = TextAnchor::LowerRight;
    check("another alignment");
    label.SetSizeDelta({200, 140});
    check("a taller rectangle");
    label.SetPivot({0, 0});
    check("another pivot");
    text.lineSpacing = 2;
    text.SetText("two\nlines");
    check("two lines spaced");
    text.lineSpacing = 1;
    check("spacing back");
    panel.gameObject().AddComponent<RectMask2D>();
    label.SetAnchoredPosition({60, 0});
    check("cut by a mask");
    panel.SetSizeDelta({900, 300});
    check("the mask grew");
    Screen::SetSize(1080, 1920);
    check("another screen");
}

// The same for an image: after every kind of change it draws what a fresh copy of it draws.
TEST_F(UiTest, AKeptImageDrawsAsAFreshCopyAfterEveryChange) {
    RectTransform& panel = Element("panel");
    panel.SetSizeDelta({500, 300});
    RectTransform& box = Element("box", &panel.transform());
    box.SetSizeDelta({300, 100});
    auto& image = box.gameObject().AddComponent<Image>();
    const auto texture = std::make_shared<Texture2D>(8, 4);
    texture->name = "picture";
    GameObject* copy = nullptr;
    auto check = [&](const std::string& step, std::size_t quads) {
        SCOPED_TRACE(step);
        if (copy != nullptr) {
            Object::DestroyImmediate(*copy);
        }
        copy = &Object::Instantiate(box.gameObject(), &panel.transform());
        Tick();
        std::vector<SpriteVertex> vertices;
        std::vector<std::string> textures;
        for (const auto& d : engine().GetSystem<RenderSystem>().nullDevice().draws()) {
            vertices.insert(vertices.end(), d.vertices.begin(), d.vertices.end());
            textures.insert(textures.end(), d.quadCount, d.textureName);
        }
        ASSERT_EQ(vertices.size(), quads * 2 * 4);
        for (std::size_t i = 0; i < quads * 4; ++i) {
            const SpriteVertex& a = vertices[i];
            const SpriteVertex& b = vertices[quads * 4 + i];
            ASSERT_EQ((std::vector<float>{a.x, a.y, a.u, a.v}), (std::vector<float>{b.x, b.y, b.u, b.v}))
                << "vertex " << i;
            ASSERT_EQ((std::vector<int>{a.r, a.g, a.b, a.a}), (std::vector<int>{b.r, b.g, b.b, b.a}))
                << "vertex " << i;
        }
        for (std::size_t q = 0; q < quads; ++q) {
            EXPECT_EQ(textures[q], textures[quads + q]) << "quad " << q;
        }
    };
    // A copy made before anything moved starts its stamps as its original did: under another
    // parent it draws there, not where the original's quad was kept.
    RectTransform& other = Element("other");
    other.SetSizeDelta({500, 300});
    other.SetAnchoredPosition({0, 400});
    Tick();
    GameObject& elsewhere = Object::Instantiate(box.gameObject(), &other.transform());
    Tick();
    {
        const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].quadCount, 2u);
        EXPECT_FLOAT_EQ(draws[0].vertices[4].y - draws[0].vertices[0].y, 400);
    }
    Object::DestroyImmediate(elsewhere);
    check("first frame", 1);
    check("still", 1);
    image.SetSprite(Sprite::Create(texture, Rect(0, 0, 8, 4)));
    check("a sprite", 1);
    image.SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 4)));
    check("half the texture", 1);
    image.SetColor(Color::red());
    check("a colour", 1);
    image.SetFillAmount(0.5f);
    check("an amount, not filled yet", 1);
    image.type = Image::Type::Filled;
    check("half filled", 1);
    image.SetFillAmount(0.25f);
    check("a quarter filled", 1);
    image.fillOrigin = Image::OriginHorizontal::Right;
    check("from the right", 1);
    image.SetFillAmount(0);
    check("empty", 0);
    image.SetFillAmount(0.75f);
    panel.transform().SetLocalPosition({40, -30, 0});
    check("the parent moved", 1);
    box.SetSizeDelta({200, 140});
    check("another rectangle", 1);
    panel.gameObject().AddComponent<RectMask2D>();
    box.SetAnchoredPosition({200, 0});
    check("cut by a mask", 1);
    panel.SetSizeDelta({900, 300});
    check("the mask grew", 1);
    box.SetAnchoredPosition({900, 0});
    check("outside the mask", 0);
}

// A world script that shoots on a press unless the press is on the interface.
class Shooter : public Behaviour {
public:
    int shots = 0;
    void Update() override {
        if (Input::GetMouseButtonDown(0) && !EventSystem::current().IsPointerOverGameObject()) {
            ++shots;
        }
    }
};

TEST_F(UiTest, ButtonsTakePressesTopmostFirstAndWorldIgnoresThem) {
    // Button of 200 x 100 at the canvas centre: pixels 260..460 x 590..690.
    RectTransform& rt = Element("button");
    rt.SetSizeDelta({200, 100});
    auto& image = rt.gameObject().AddComponent<Image>();
    auto& button = rt.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick += Callback<>::FromLambda([&] { ++clicks; });
    Shooter& shooter = GameObject::Create("hero").AddComponent<Shooter>();

    const auto press = [&](Vector2 down, Vector2 up) {
        Input::InjectPointerDown(down);
        Tick();
        const bool pressedTint = image.drawColor() == button.pressedColor;
        Input::InjectPointerUp(up);
        Tick();
        return pressedTint;
    };
    EXPECT_TRUE(press({360, 640}, {360, 640}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shooter.shots, 0);
    EXPECT_EQ(image.drawColor(), Color::white());
    // Released off the button: no click. Pressed off it: the world gets it.
    press({300, 600}, {10, 10});
    EXPECT_EQ(clicks, 1);
    press({100, 100}, {360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shooter.shots, 1);
    // A later sibling on top that is a raycast target hides the button; one that is not does not.
    RectTransform& cover = Element("cover");
    cover.SetSizeDelta({100, 100});
    auto& coverImage = cover.gameObject().AddComponent<Image>();
    press({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shooter.shots, 1);  // still over the interface
    coverImage.raycastTarget = false;
    press({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 2);
    // Hidden or non-interactable buttons take nothing.
    button.interactable = false;
    press({300, 640}, {300, 640});
    EXPECT_EQ(clicks, 2);
    rt.gameObject().SetActive(false);
    press({300, 640}, {300, 640});
    EXPECT_EQ(shooter.shots, 2);
}

// A button smaller than a fingertip takes presses over 44 x 44 points about its centre when no
// other button is under the point itself; the nearest one wins where two grown areas meet, a
// backdrop drawn under the buttons takes nothing from them, and an element drawn over them does.
TEST_F(UiTest, SmallButtonsTakePressesOverAFingertipAboutTheirCentre) {
    // A full-screen backdrop that takes presses, drawn under everything else.
    RectTransform& backdrop = Element("backdrop");
    backdrop.SetAnchorMin({0, 0});
    backdrop.SetAnchorMax({1, 1});
    backdrop.SetSizeDelta({0, 0});
    backdrop.gameObject().AddComponent<Image>();
    // At 720 px wide the canvas unit is a pixel. "small" is 40 x 20 at the centre (360, 640), "near"
    // 40 x 20 at (460, 640), "wide" 200 x 20 at (360, 400), "beside" 40 x 20 at (500, 400).
    std::map<std::string, int> clicks;
    const auto add = [&](const std::string& name, Vector2 size, Vector2 at) {
        RectTransform& rt = Element(name);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<Image>();
        rt.gameObject().AddComponent<Button>().onClick +=
            Callback<>::FromLambda([&clicks, name] { ++clicks[name]; });
    };
    add("small", {40, 20}, {0, 0});
    add("near", {40, 20}, {100, 0});
    add("wide", {200, 20}, {0, -240});
    add("beside", {40, 20}, {140, -240});
    const auto tap = [&](Vector2 at) {
        clicks.clear();
        Input::InjectPointerDown(at);
        Tick();
        Input::InjectPointerUp(at);
        Tick();
        std::string hit;
        for (const auto& [name, n] : clicks) {
            hit += (hit.empty() ? "" : ",") + name + (n > 1 ? "x" + std::to_string(n) : "");
        }
        return hit;
    };
    struct Case {
        float pixelsPerPoint;
        Vector2 at;
        const char* hit;  // "" for none
    };
    // Three pixels a point: 132 px each way, 66 from the centre.
    const Case cases[] = {
        {3, {360, 690}, "small"},   // 50 px above the art's centre, outside its 10
        {3, {360, 707}, ""},        // beyond 66
        {3, {395, 640}, "small"},   // in both grown areas, 35 px from small and 65 from near
        {3, {420, 640}, "near"},    // 60 from small, 40 from near
        {3, {455, 400}, "wide"},    // on wide's art: beside's nearer centre does not take it
        {3, {470, 400}, "beside"},  // off wide, in beside's grown area
        {1, {360, 690}, ""},        // one pixel a point: 44 px each way, 22 from the centre
        {1, {360, 660}, "small"},
    };
    for (const Case& c : cases) {
        Screen::SetPixelsPerPoint(c.pixelsPerPoint);
        EXPECT_EQ(tap(c.at), c.hit) << "at (" << c.at.x << ", " << c.at.y << "), " << c.pixelsPerPoint
                                    << " px a point";
    }
    // An element drawn over the buttons takes its own presses, grown areas or not.
    Screen::SetPixelsPerPoint(3);
    RectTransform& cover = Element("cover");
    cover.SetSizeDelta({720, 100});
    cover.gameObject().AddComponent<Image>();
    EXPECT_EQ(tap({360, 690}), "");
}

// What is anchored to a safe area's corners stays clear of the screen's insets, and follows them
// when they change (a rotation, a notch that comes and goes) or it moves to another canvas, at the
// next frame.
TEST_F(UiTest, ASafeAreaKeepsItsCornersClearOfTheScreensInsets) {
    Screen::SetSize(1080, 2340);  // match width: 1.5 px a canvas unit
    GameObject& safe = GameObject::Create("Safe", &canvas_->transform());
    safe.AddComponent<SafeArea>();
    RectTransform& corner = Element("corner", &safe.transform());
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetSizeDelta({100, 50});
    corner.SetAnchoredPosition({50, -25});  // its top-left corner on the area's
    RectTransform& foot = Element("foot", &safe.transform());
    foot.SetAnchorMin({1, 0});
    foot.SetAnchorMax({1, 0});
    foot.SetSizeDelta({100, 50});
    foot.SetAnchoredPosition({-50, 25});  // its bottom-right corner on the area's
    const auto cornersAt = [&](ScreenInsets insets) {
        Screen::SetSafeInsets(insets);
        Tick();
        engine().GetSystem<UISystem>().UpdateLayout();
        Vector3 c[4];
        Vector3 f[4];
        corner.GetWorldCorners(c);
        foot.GetWorldCorners(f);
        return std::vector<float>{c[1].x, c[1].y, f[3].x, f[3].y};
    };
    const std::vector<float> whole = cornersAt({});
    EXPECT_NEAR(whole[0], 0, 0.01f);
    EXPECT_NEAR(whole[1], 2340, 0.01f);
    EXPECT_NEAR(whole[2], 1080, 0.01f);
    EXPECT_NEAR(whole[3], 0, 0.01f);
    const std::vector<float> notched = cornersAt({30, 45, 141, 102});
    EXPECT_NEAR(notched[0], 30, 0.01f);
    EXPECT_NEAR(notched[1], 2340 - 141, 0.01f);
    EXPECT_NEAR(notched[2], 1080 - 45, 0.01f);
    EXPECT_NEAR(notched[3], 102, 0.01f);
    // Moved under a canvas of another scale (one unit a pixel, no scaler), it turns the same insets
    // into that canvas's units.
    GameObject& plain = GameObject::Create("Plain");
    plain.AddComponent<Canvas>();
    safe.transform().SetParent(&plain.transform(), false);
    const std::vector<float> moved = cornersAt({30, 45, 141, 102});
    EXPECT_NEAR(moved[0], 30, 0.01f);
    EXPECT_NEAR(moved[1], 2340 - 141, 0.01f);
    EXPECT_NEAR(moved[2], 1080 - 45, 0.01f);
    EXPECT_NEAR(moved[3], 102, 0.01f);
    Screen::SetSafeInsets({});
}

// Counts the clicks it is bound to.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// A copied button is the copy's own: its tint goes to the copy of a target graphic inside the copied
// tree and its click to the copies of listeners inside it, while a target or listener outside the
// tree stays the one the original has.
TEST_F(UiTest, ACopiedButtonTintsAndReportsWithinItsOwnCopy) {
    Image& lamp = Element("lamp").gameObject().AddComponent<Image>();
    ClickCounter& outsider = GameObject::Create("outsider").AddComponent<ClickCounter>();
    for (const bool targetInside : {true, false}) {
        SCOPED_TRACE(targetInside ? "target inside the copied tree" : "target outside it");
        RectTransform& card = Element("card");
        Image& face = Element("face", &card.transform()).gameObject().AddComponent<Image>();
        GameObject& buttonObject = Element("button", &card.transform()).gameObject();
        buttonObject.AddComponent<Image>();
        auto& button = buttonObject.AddComponent<Button>();
        button.targetGraphic = targetInside ? &face : &lamp;
        auto& inner = card.gameObject().AddComponent<ClickCounter>();
        int lambdaCalls = 0;
        button.onClick += Callback<>::Bind(&inner, &ClickCounter::Count);
        button.onClick += Callback<>::Bind(&outsider, &ClickCounter::Count);
        button.onClick += Callback<>::FromLambda([&] { ++lambdaCalls; });
        outsider.clicks = 0;

        GameObject& copy = Object::Instantiate(card.gameObject(), &canvas_->transform());
        auto* copiedButton = copy.transform().Find("button")->gameObject().GetComponent<Button>();
        auto* copiedFace = copy.transform().Find("face")->gameObject().GetComponent<Image>();
        auto* copiedInner = copy.GetComponent<ClickCounter>();
        ASSERT_NE(copiedButton, nullptr);
        Graphic* const expectedTarget = targetInside ? static_cast<Graphic*>(copiedFace) : &lamp;
        EXPECT_EQ(copiedButton->targetGraphic.get(), expectedTarget);

        copiedButton->SetPressed(true);
        EXPECT_EQ(expectedTarget->drawColor(), copiedButton->pressedColor);
        EXPECT_EQ(face.drawColor(), Color::white()) << "the original's face is untouched";
        copiedButton->SetPressed(false);
        EXPECT_EQ(expectedTarget->drawColor(), Color::white());

        copiedButton->Click();
        EXPECT_EQ(copiedInner->clicks, 1);
        EXPECT_EQ(inner.clicks, 0) << "the original's listener hears nothing of the copy";
        EXPECT_EQ(outsider.clicks, 1);
        EXPECT_EQ(lambdaCalls, 1);
        button.Click();
        EXPECT_EQ(inner.clicks, 1);
        EXPECT_EQ(copiedInner->clicks, 1);
        EXPECT_EQ(outsider.clicks, 2);
        // The copy's listener takes itself off its own button as it would off any.
        EXPECT_TRUE(copiedButton->onClick.Remove(Callback<>::Bind(copiedInner, &ClickCounter::Count)));
        Object::DestroyImmediate(copy);
        Object::DestroyImmediate(card.gameObject());
    }
}

// A copy of a held button starts released: the copy's own target shows the normal tint, while a
// target outside the copied tree keeps the tint of the original's press until that press ends.
TEST_F(UiTest, ACopyOfAHeldButtonStartsReleased) {
    Image& lamp = Element("lamp").gameObject().AddComponent<Image>();
    enum class Where { OwnGraphic, InsideTheTree, OutsideIt };
    for (const Where where : {Where::OwnGraphic, Where::InsideTheTree, Where::OutsideIt}) {
        SCOPED_TRACE(static_cast<int>(where));
        RectTransform& card = Element("card");
        Image& face = Element("face", &card.transform()).gameObject().AddComponent<Image>();
        GameObject& buttonObject = Element("button", &card.transform()).gameObject();
        Image& own = buttonObject.AddComponent<Image>();
        auto& button = buttonObject.AddComponent<Button>();
        if (where != Where::OwnGraphic) {
            button.targetGraphic = where == Where::InsideTheTree ? &face : &lamp;
        }
        Graphic& shown = where == Where::OwnGraphic      ? static_cast<Graphic&>(own)
                         : where == Where::InsideTheTree ? static_cast<Graphic&>(face)
                                                         : static_cast<Graphic&>(lamp);
        button.SetPressed(true);
        ASSERT_EQ(shown.drawColor(), button.pressedColor);

        GameObject& copy = Object::Instantiate(card.gameObject(), &canvas_->transform());
        GameObject& copiedButtonObject = copy.transform().Find("button")->gameObject();
        auto* copiedButton = copiedButtonObject.GetComponent<Button>();
        ASSERT_NE(copiedButton, nullptr);
        Graphic* const copiedShown =
            where == Where::OwnGraphic ? static_cast<Graphic*>(copiedButtonObject.GetComponent<Image>())
            : where == Where::InsideTheTree
                ? static_cast<Graphic*>(copy.transform().Find("face")->gameObject().GetComponent<Image>())
                : static_cast<Graphic*>(&lamp);
        EXPECT_FALSE(copiedButton->isPressed());
        EXPECT_EQ(copiedShown->drawColor(),
                  where == Where::OutsideIt ? button.pressedColor : copiedButton->normalColor);
        EXPECT_TRUE(button.isPressed());
        EXPECT_EQ(shown.drawColor(), button.pressedColor) << "the original is still held";
        button.SetPressed(false);
        EXPECT_EQ(shown.drawColor(), button.normalColor);
        Object::DestroyImmediate(copy);
        Object::DestroyImmediate(card.gameObject());
    }
}

TEST_F(UiTest, FirstTouchCountsAsThePointer) {
    RectTransform& rt = Element("panel");
    rt.SetSizeDelta({200, 200});
    rt.gameObject().AddComponent<Image>();
    Input::InjectTouchDown(3, {360, 640});
    Tick();
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(4));
    Input::InjectTouchMove(3, {50, 50});
    Tick();
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

TEST_F(UiTest, DrawsAfterTheWorldInHierarchyOrderWithFillAndText) {
    RectTransform& back = Element("back");
    back.SetSizeDelta({400, 40});
    auto& bar = back.gameObject().AddComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    RectTransform& label = Element("label");
    label.SetSizeDelta({300, 60});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText("+8");
    text.alignment = TextAnchor::MiddleCenter;
    RectTransform& front = Element("front");
    front.gameObject().AddComponent<Image>();
    Tick();
    const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
    // No camera: the interface alone, in hierarchy order: white bar, glyphs, white front.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].textureName, "white");
    EXPECT_EQ(draws[1].textureName, "glyphs");
    EXPECT_EQ(draws[1].quadCount, 2u);
    EXPECT_EQ(draws[2].textureName, "white");
    // A quarter of the 400-unit bar from its left edge (pixels 160..260 at scale 1).
    const auto& v = draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 160);
    EXPECT_FLOAT_EQ(v[1].x, 260);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    // The text is centred on the screen's centre.
    const auto& g = draws[1].vertices;
    const float left = g[0].x, right = g[5].x;
    EXPECT_NEAR((left + right) / 2, 360, 4);
    EXPECT_GT(text.preferredWidth(), 20);
}

// The interface keeps its trees between frames; every kind of change made between two frames shows
// in the next one. Each image is told apart by its red channel.
TEST_F(UiTest, ElementsFollowChangesMadeBetweenFrames) {
    auto image = [](GameObject& go, int red) -> Image& {
        auto& img = go.AddComponent<Image>();
        img.SetColor(Color::FromBytes(static_cast<std::uint8_t>(red), 0, 0));
        return img;
    };
    GameObject& a = Element("a").gameObject();
    image(a, 10);
    GameObject& c = Element("c", &a.transform()).gameObject();  // no image yet
    GameObject& loose = GameObject::Create("loose");            // outside the canvas
    loose.AddComponent<RectTransform>();
    image(loose, 50);
    GameObject* b = nullptr;
    ASSERT_EQ(DrawnReds(), (std::vector<int>{10}));
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<int> reds;
    } steps[] = {
        {"an element added with its image",
         [&] {
             b = &Element("b", &a.transform()).gameObject();
             image(*b, 20);
         },
         {10, 20}},
        {"an image added to an element", [&] { image(c, 30); }, {10, 30, 20}},
        {"an image disabled", [&] { b->GetComponent<Image>()->SetEnabled(false); }, {10, 30}},
        {"an image enabled again", [&] { b->GetComponent<Image>()->SetEnabled(true); }, {10, 30, 20}},
        {"a subtree switched off", [&] { c.SetActive(false); }, {10, 20}},
        {"a subtree switched on", [&] { c.SetActive(true); }, {10, 30, 20}},
        {"siblings reordered", [&] { b->transform().SetSiblingIndex(0); }, {10, 20, 30}},
        {"an element moved in",
         [&] { loose.transform().SetParent(&a.transform(), false); },
         {10, 20, 30, 50}},
        {"an image removed", [&] { Object::DestroyImmediate(c.GetComponent<Image>()); }, {10, 20, 50}},
        {"an element moved out of the canvas",
         [&] { loose.transform().SetParent(nullptr, false); },
         {10, 20}},
        {"the element moved out destroyed", [&] { Object::DestroyImmediate(loose); }, {10, 20}},
        {"an element removed", [&] { Object::DestroyImmediate(*b); }, {10}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(DrawnReds(), step.reds) << step.change;
    }
}

// The interface's trees are kept over changes in the world's trees and worked out again after a
// change in a canvas's tree, including a canvas's root moving among the roots.
TEST_F(UiTest, InterfaceTreesAreKeptOverChangesOutsideTheirCanvases) {
    auto image = [](GameObject& go, int red) {
        go.AddComponent<Image>().SetColor(Color::FromBytes(static_cast<std::uint8_t>(red), 0, 0));
    };
    image(Element("first").gameObject(), 10);
    GameObject& holder = GameObject::Create("holder");  // a second canvas one level down
    GameObject& second = GameObject::Create("second", &holder.transform());
    second.AddComponent<Canvas>();
    GameObject& secondImage = GameObject::Create("image", &second.transform());
    secondImage.AddComponent<RectTransform>();
    image(secondImage, 20);
    GameObject& world = GameObject::Create("world");
    const UISystem& ui = engine().GetSystem<UISystem>();
    ASSERT_EQ(DrawnReds(), (std::vector<int>{10, 20}));
    GameObject* made = nullptr;
    const struct {
        const char* change;
        std::function<void()> make;
        bool rebuilt;
        std::vector<int> reds;
    } steps[] = {
        {"a world object made",
         [&] { made = &GameObject::Create("shot", &world.transform()); },
         false,
         {10, 20}},
        {"a component added in the world", [&] { made->AddComponent<RectTransform>(); }, false, {10, 20}},
        {"a world object destroyed", [&] { Object::DestroyImmediate(*made); }, false, {10, 20}},
        {"a world root made", [&] { made = &GameObject::Create("loose"); }, false, {10, 20}},
        {"a world root moved to the front", [&] { made->transform().SetAsFirstSibling(); }, false, {10, 20}},
        {"a world root destroyed", [&] { Object::DestroyImmediate(*made); }, false, {10, 20}},
        {"the second canvas's root moved to the front",
         [&] { holder.transform().SetAsFirstSibling(); },
         true,
         {20, 10}},
        {"an element of the second canvas moved to the world",
         [&] { secondImage.transform().SetParent(&world.transform(), false); },
         true,
         {10}},
        {"the moved element destroyed", [&] { Object::DestroyImmediate(secondImage); }, false, {10}},
        {"the second canvas's holder destroyed", [&] { Object::DestroyImmediate(holder); }, true, {10}},
    };
    for (const auto& step : steps) {
        const std::uint64_t before = ui.treeBuilds();
        step.make();
        EXPECT_EQ(DrawnReds(), step.reds) << step.change;
        EXPECT_EQ(ui.treeBuilds() != before, step.rebuilt) << step.change;
    }
}

// A kept lookup is found again after each change in its object's tree, and kept over calls that
// leave the hierarchy as it is and over changes in other trees.
TEST_F(UiTest, KeptLookupsFollowChangesInTheirOwnTreeOnly) {
    GameObject& a = Element("a").gameObject();
    GameObject& b = Element("b").gameObject();
    GameObject& c = Element("c").gameObject();
    auto& mark = a.AddComponent<Image>();
    GameObject& other = GameObject::Create("other");
    GameObject& leaf = GameObject::Create("leaf", &other.transform());
    int canvasFinds = 0;
    int otherFinds = 0;
    LookupCache<int> inCanvas;
    LookupCache<int> inOther;
    auto look = [&] {
        inCanvas.Get(b, [&] { return ++canvasFinds; });
        inOther.Get(leaf, [&] { return ++otherFinds; });
    };
    const struct {
        const char* call;
        std::function<void()> make;
        bool canvasChanges, otherChanges;
    } steps[] = {
        {"a middle child to its own index", [&] { b.transform().SetSiblingIndex(1); }, false, false},
        {"the last child to the end", [&] { c.transform().SetAsLastSibling(); }, false, false},
        {"the last child past the end", [&] { c.transform().SetSiblingIndex(99); }, false, false},
        {"the first child to the front", [&] { a.transform().SetAsFirstSibling(); }, false, false},
        {"a root to its own index",
         [&] { other.transform().SetSiblingIndex(other.transform().GetSiblingIndex()); }, false, false},
        {"a root to the end", [&] { other.transform().SetAsLastSibling(); }, false, false},
        {"a child under its own parent", [&] { b.transform().SetParent(&canvas_->transform()); }, false,
         false},
        {"an object switched to the state it has", [&] { b.SetActive(true); }, false, false},
        {"a middle child to the end", [&] { b.transform().SetAsLastSibling(); }, true, false},
        {"the last child to the front", [&] { b.transform().SetSiblingIndex(0); }, true, false},
        {"a root to the front", [&] { other.transform().SetAsFirstSibling(); }, false, true},
        {"a child under another parent", [&] { c.transform().SetParent(&a.transform()); }, true, false},
        {"an object made in the other tree", [&] { GameObject::Create("twig", &leaf.transform()); }, false,
         true},
        {"a component added in the other tree", [&] { leaf.AddComponent<RectTransform>(); }, false, true},
        {"a component removed from the canvas", [&] { Object::DestroyImmediate(&mark); }, true, false},
        {"an object moved from the canvas to the other tree",
         [&] { c.transform().SetParent(&leaf.transform()); }, true, true},
        {"a root made elsewhere", [&] { GameObject::Create("elsewhere"); }, false, false},
        {"a root destroyed elsewhere", [&] { Object::DestroyImmediate(*GameObject::Find("elsewhere")); },
         false, false},
        {"an object destroyed in the other tree", [&] { Object::DestroyImmediate(c); }, false, true},
    };
    for (const auto& step : steps) {
        look();
        const int canvasBefore = canvasFinds;
        const int otherBefore = otherFinds;
        step.make();
        look();
        EXPECT_EQ(canvasFinds != canvasBefore, step.canvasChanges) << step.call;
        EXPECT_EQ(otherFinds != otherBefore, step.otherChanges) << step.call;
    }
    // The calls that changed something left the order they asked for.
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0u);
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1u);
    EXPECT_EQ(other.transform().GetSiblingIndex(), 0u);
}

// Objects outside any running engine (templates, a scene nobody ticks) are destroyed on the spot;
// a lookup kept in their tree is still found again after it, and a lookup in another tree is not.
TEST(LookupCacheTest, ObjectsDestroyedWithoutAnEngineAreLookedForAgain) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    Scene scene("loose", false);
    GameObject& root = scene.CreateGameObject("root");
    GameObject& child = scene.CreateGameObject("child", &root.transform());
    GameObject& leaf = scene.CreateGameObject("leaf", &child.transform());
    GameObject& other = scene.CreateGameObject("other");
    GameObject& spare = scene.CreateGameObject("spare");
    Image& image = root.AddComponent<Image>();
    int finds = 0;
    int otherFinds = 0;
    LookupCache<int> inRoot;
    LookupCache<int> inOther;
    auto look = [&] {
        inRoot.Get(leaf, [&] { return ++finds; });
        inOther.Get(other, [&] { return ++otherFinds; });
    };
    const struct {
        const char* call;
        std::function<void()> make;
        bool rootChanges;
    } steps[] = {
        {"a component removed", [&] { Object::DestroyImmediate(&image); }, true},
        {"a root destroyed elsewhere", [&] { Object::DestroyImmediate(spare); }, false},
        {"a child destroyed", [&] { Object::DestroyImmediate(child); }, true},
    };
    for (const auto& step : steps) {
        look();
        const int before = finds;
        const int otherBefore = otherFinds;
        step.make();
        inRoot.Get(root, [&] { return ++finds; });
        inOther.Get(other, [&] { return ++otherFinds; });
        EXPECT_EQ(finds != before, step.rootChanges) << step.call;
        EXPECT_EQ(otherFinds, otherBefore) << step.call;
    }
}

// While a text's scale animates its glyphs come in a few sizes near the one it appears at; on the
// frame it settles at its canvas's scale, and on the frame after it settles elsewhere, they are
// made at exactly the size shown.
TEST_F(UiTest, AnimatedTextUsesAFewGlyphSizesAndTheExactOneOnceSettled) {
    RectTransform& label = Element("label");
    label.SetSizeDelta({400, 200});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText("H");
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleCenter;
    // Drawn height of the glyph over its height in the atlas: 1 when made at the size shown.
    auto frame = [&](float scale, int* rasterHeight = nullptr) {
        label.transform().SetLocalScale({scale, scale, 1});
        Tick();
        for (const auto& d : engine().GetSystem<RenderSystem>().nullDevice().draws()) {
            if (d.textureName == "glyphs" && d.quadCount == 1) {
                const auto& v = d.vertices;
                const float raster = (v[0].v - v[2].v) * static_cast<float>(text.font->atlas()->height());
                if (rasterHeight != nullptr) {
                    *rasterHeight = static_cast<int>(std::lround(raster));
                }
                return (v[2].y - v[0].y) / raster;
            }
        }
        ADD_FAILURE() << "no glyph drawn at scale " << scale;
        return 0.0f;
    };
    EXPECT_NEAR(frame(1.0f), 1.0f, 1e-4f);
    std::set<int> heights;
    bool stepped = false;
    for (int i = 1; i < 100; ++i) {
        const float scale = 1.0f + 0.01f * static_cast<float>(i);
        int height = 0;
        const float ratio = frame(scale, &height);
        EXPECT_NEAR(ratio, 1.0f, 0.04f) << "scale " << scale;
        stepped = stepped || std::fabs(ratio - 1.0f) > 0.01f;
        heights.insert(height);
    }
    EXPECT_TRUE(stepped);
    // An octave of growth in a dozen steps or so, not one size per frame.
    EXPECT_LE(heights.size(), 14u);
    EXPECT_NEAR(frame(2.0f), 1.0f, 1e-4f) << "settled at twice the canvas's scale";
    frame(1.7f);
    frame(1.45f);
    EXPECT_NEAR(frame(1.45f), 1.0f, 1e-4f) << "held at 1.45";
}

// Texts keep the glyphs they laid out between frames; once a full atlas is started afresh (here by
// large glyphs asked for elsewhere) they draw from the new one.
TEST_F(UiTest, TextsDrawFromTheNewAtlasAfterAFullOneIsReplaced) {
    RectTransform& label = Element("label");
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText("H");
    text.fontSize = 40;
    auto uvOfGlyph = [&] {
        Tick();
        for (const auto& d : engine().GetSystem<RenderSystem>().nullDevice().draws()) {
            if (d.textureName == "glyphs") {
                return std::pair{d.vertices[0].u, d.vertices[0].v};
            }
        }
        ADD_FAILURE() << "no glyph drawn";
        return std::pair{0.0f, 0.0f};
    };
    uvOfGlyph();
    const std::shared_ptr<Font> font = text.font;
    const std::uint64_t generation = font->atlasGeneration();
    for (char32_t c = U'A'; c <= U'Z' && font->atlasGeneration() == generation; ++c) {
        (void)font->GetGlyph(c, 500);
    }
    ASSERT_NE(font->atlasGeneration(), generation);
    const auto drawn = uvOfGlyph();
    const Font::Glyph& now = font->GetGlyph(U'H', 40);
    const auto size = static_cast<float>(font->atlas()->width());
    EXPECT_FLOAT_EQ(drawn.first, static_cast<float>(now.atlasX) / size);
    EXPECT_FLOAT_EQ(drawn.second, static_cast<float>(now.atlasY + now.height) / size);
}

TEST_F(UiTest, FontsComeFromDebianPackagesAndMissingOnesNameThePackage) {
    try {
        (void)Font::Locate("NoSuchFace.ttf", "fonts-nosuch");
        FAIL() << "found a font that does not exist";
    } catch (const FontNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-nosuch"), std::string::npos);
    }
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetGlyph(U'x', 24).present);
    EXPECT_GT(font->GetGlyph(U'x', 24).width, 5);
    ASSERT_TRUE(font->hasFallback());
    // A CJK character comes from the fallback face.
    EXPECT_TRUE(font->GetGlyph(U'\u4e2d', 24).present);
    EXPECT_GT(font->GetGlyph(U'\u4e2d', 48).width, font->GetGlyph(U'\u4e2d', 24).width);
}

}  // namespace
}  // namespace canopy
