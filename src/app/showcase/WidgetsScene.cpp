/*
 * Builds a scene of interface widgets and world sprites in code, and tells a caller where to press
 * in it and what came of the presses. Build creates the objects, joins them up and leaves
 * references to the list, the knob, the target and the director in file-level Refs. From then on
 * the director works once a frame: it gives the bars new targets, fades a text and writes the
 * counters that the clicks raise into the status line. The position queries and the summary read
 * those same Refs, so they have something to report only after Build and while the scene lives.
 */
#include "WidgetsScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "objects/SpriteHelper.h"
#include "objects/SpriteShadow.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "ui/BarSlowChange.h"
#include "ui/ObjectButton.h"
#include "ui/ProgressBarUI.h"
#include "ui/RectTransformHelper.h"
#include "ui/ScreenPosSetter.h"
#include "ui/ScrollManage.h"
#include "ui/ScrollRectSlowChange.h"
#include "ui/ScrollViewRateShow.h"
#include "ui/SpriteFade.h"
#include "ui/TextColorSetting.h"
#include "ui/UIImageFade.h"
#include "ui/UIScale.h"
#include "ui/UITextBlink.h"
#include "ui/UITextFade.h"
#include "ui/WorldTouchAble.h"
#include "ui/WorldTouchEvent.h"

namespace canopy {
namespace {

constexpr const char* kAtlas = "Widgets";
const Color kInk = Color::FromBytes(62, 39, 35);
const Color kLeaf = Color::FromBytes(104, 159, 56);
const Color kWood = Color::FromBytes(141, 110, 74);

// The rect goes on before the text, so size and position are settled first. The reference returned
// belongs to the new object and is good for as long as that object lives.
Text& Label(Transform& parent, const char* name, const std::string& text, Vector2 size, Vector2 at,
            int fontSize, TextAnchor align = TextAnchor::MiddleCenter, Color color = kInk) {
    GameObject& go = GameObject::Create(name, &parent);
    UIBuilder::AddRect(go, size, at);
    return UIBuilder::AddLabel(go, text, fontSize, color, align);
}

// With a null sprite no picture is looked up and the image has just its colour; the bars are made
// that way.
Image& Picture(Transform& parent, const char* name, Vector2 size, Vector2 at, const char* sprite,
               Color color = Color::white()) {
    GameObject& go = GameObject::Create(name, &parent);
    UIBuilder::AddRect(go, size, at);
    auto& image = go.AddComponent<Image>();
    if (sprite != nullptr) {
        SpriteHelper::SetByAtlas(kAtlas, sprite, &image, "");
    }
    image.SetColor(color);
    return image;
}

// The list of the showcase: a name per cell, alternating cell pictures. Odd cells ask for
// "cell_1"; even ones ask for "cell_2", which the atlas lacks, and get "cell_0" instead.
class ShowcaseList final : public ScrollManage<std::string> {
public:
    ShowcaseList() = default;
    ShowcaseList(const ShowcaseList&) = default;

    // The picture follows the cell's own CellIndex, not the item's text. A cell without a
    // ScrollCellClick counts as index 0, so it is treated as an even one.
    void SetNewCellData(const std::string& item, GameObject& cell) override {
        const auto* click = cell.GetComponent<ScrollCellClick>();
        const int index = click != nullptr ? click->CellIndex : 0;
        if (Transform* button = cell.transform().Find("button")) {
            SpriteHelper::SetByAtlas(kAtlas, "cell", button->gameObject().GetComponent<Image>(),
                                     index % 2 != 0 ? "_1" : "_2");
        }
        // The label is a child of the button, hence the path. Both names must match those given in
        // RegisterCellTemplate: a name that is not found is passed over silently, and the cell
        // would keep its empty label.
        if (Transform* label = cell.transform().Find("button/label")) {
            label->gameObject().GetComponent<Text>()->SetText(item);
        }
    }
};

// Keeps the scene moving: new bar targets every few seconds, texts fading out and back in, the
// counters and the strip's position shown as text.
class WidgetsDirector final : public Behaviour {
public:
    WidgetsDirector() = default;
    WidgetsDirector(const WidgetsDirector&) = default;

    // Build fills these in after adding the component. Each is tested before it is used, so an
    // empty one just leaves out its part of the work.
    Ref<BarSlowChange> bar;
    Ref<ProgressBarUI> progress;
    Ref<Text> fading;
    Ref<Text> status;
    Ref<ScrollViewRateShow> stripRate;
    Ref<ShowcaseList> list;
    Ref<TextColorSetting> colours;
    int listClicks = 0;
    // -1 until a cell has been selected; the status line and Summary show it as it is.
    int lastCell = -1;
    int knobClicks = 0;
    int targetTaps = 0;

    void OnCell(int index) {
        ++listClicks;
        lastCell = index;
    }
    void OnKnob() { ++knobClicks; }
    void OnTarget() { ++targetTaps; }

protected:
    // The subscription waits for Start because Build assigns list after AddComponent has returned;
    // in the constructor the Ref would still be empty.
    void Start() override {
        if (list) {
            list->OnSelectedRecall += Callback<int>::Bind(this, &WidgetsDirector::OnCell);
        }
    }
    void Update() override {
        clock_ += Time::deltaTime;
        // The clock goes back to 0 instead of losing 2.5, so the overshoot is dropped: a step
        // taken at 2.54 seconds is followed by the next one a full 2.5 seconds later.
        if (clock_ >= 2.5f) {
            clock_ = 0;
            // Starts out false, so the first step asks for the high values, 0.9 and 170. Build
            // sets the bars to the low ones, 0.3 and 40, and the first step is therefore a visible
            // change.
            high_ = !high_;
            if (BarSlowChange* b = bar.get()) {
                b->SetTargetRate(high_ ? 0.9f : 0.3f);
            }
            if (ProgressBarUI* p = progress.get()) {
                p->SetTargetNum(high_ ? 170.0f : 40.0f);
            }
            if (Text* t = fading.get()) {
                // The choice goes by the object's own active flag, not by high_, so the text is
                // not tied to the phase of the bars. An inactive object is switched on before its
                // fade-in is added.
                if (!t->gameObject().activeSelf()) {
                    t->gameObject().SetActive(true);
                    UITextFade::AddFadeIn(t, 0.8f, 0);
                } else {
                    UITextFade::AddFadeOut(t, 0.8f, 0.6f);
                }
            }
        }
        if (Text* s = status.get()) {
            char line[160];
            // snprintf stops at the buffer's size, so a longer line would be cut short. Without a
            // strip the rate is shown as 0.00.
            std::snprintf(line, sizeof line, "cell %d, %d taps | knob %d | target %d | strip %.2f", lastCell,
                          listClicks, knobClicks, targetTaps, stripRate ? stripRate->MoveRate : 0.0f);
            s->SetText(line);
            if (colours) {
                // An even number of knob clicks asks for colour number 1 and an odd one for number
                // 3, so each click switches the colour: 0 clicks give 1, 1 click gives 3, 2 clicks
                // give 1 again.
                s->SetColor(colours->GetColorByNum(knobClicks % 2 == 0 ? 1 : 3));
            }
        }
    }

private:
    float clock_ = 0;
    bool high_ = false;
};

// The function registered here furnishes the root it is handed, so it must not hold on to anything
// of one particular cell. The child names are part of the contract: SetNewCellData finds "button"
// and "button/label" by them.
void RegisterCellTemplate() {
    Resources::RegisterTemplate("Prefab/SLGUI/itembutton", [](GameObject& root) {
        auto& rt = UIBuilder::AddRect(root, {300, 96});
        // Both anchors sit at the middle of the parent's top edge, so a cell's position counts
        // from the top of the panel and stays put when the panel's height changes.
        rt.SetAnchorMin({0.5f, 1});
        rt.SetAnchorMax({0.5f, 1});
        GameObject& button = GameObject::Create("button", &root.transform());
        UIBuilder::AddRect(button, {300, 96});
        SpriteHelper::SetByAtlas(kAtlas, "cell", &button.AddComponent<Image>(), "_0");
        button.AddComponent<Button>();
        GameObject& label = GameObject::Create("label", &button.transform());
        UIBuilder::AddRect(label, {190, 80}, {20, 0});
        UIBuilder::AddLabel(label, "", 26, kInk, TextAnchor::MiddleLeft);
        GameObject& second = GameObject::Create("button2", &root.transform());
        UIBuilder::AddRect(second, {56, 56}, {112, 0});
        SpriteHelper::SetByAtlas(kAtlas, "button", &second.AddComponent<Image>(), "_0");
        second.AddComponent<Button>();
        GameObject& select = GameObject::Create("select", &root.transform());
        // 8 units larger than the 300 by 96 button both ways, so it shows as a rim of 4 units on
        // every side.
        UIBuilder::AddRect(select, {308, 104});
        SpriteHelper::SetByAtlas(kAtlas, "select", &select.AddComponent<Image>(), "_0");
        // The mark is created last and lies over the button; as a raycast target it would take the
        // presses meant for the cell.
        select.GetComponent<Image>()->raycastTarget = false;
        select.SetActive(false);
    });
}

// The box collider gives the sprite an area to touch. Its size is in the object's own units, so
// scaling the object scales the touch area with it.
GameObject& WorldSprite(const char* name, const char* texture, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& sr = go.AddComponent<SpriteRenderer>();
    SpriteHelper::ChangeTextrue(texture, &sr);
    sr.SetSortingLayerName("Character");
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize({1.6f, 1.6f});
    return go;
}

// References into the one showcase scene of the program; they empty themselves when it goes.
Ref<ShowcaseList> g_list;         // process-lifetime: see above
Ref<GameObject> g_knob;           // process-lifetime: see above
Ref<GameObject> g_target;         // process-lifetime: see above
Ref<WidgetsDirector> g_director;  // process-lifetime: see above

}  // namespace

// Everything is created anew and nothing looks for objects of an earlier call, so this belongs in
// a freshly reset scene. A second call in the same scene would add a second set and point the Refs
// at that one.
void WidgetsScene::Build() {
    RegisterCellTemplate();

    GameObject& cameraObject = GameObject::Create(Camera::kMainCameraName);
    // Stands 10 units back from the plane z = 0 that the sprites lie in.
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::FromBytes(200, 226, 206));
    GameObject::Create("WorldTouch").AddComponent<WorldTouchEvent>();

    // World objects: a button that presses in, with a drop shadow, placed again for the screen's
    // proportions; a target that fades in and counts taps.
    // The layout moves and scales a holder: the button scales itself while pressed, and its shadow
    // sits beside it in the same holder.
    GameObject& holder = GameObject::Create("KnobHolder");
    holder.transform().SetPosition({2.0f, -1.0f, 0});
    holder.AddComponent<ScreenPosSetter>();
    GameObject& knob = WorldSprite("Knob", "Image/widgets/knob_normal", {2.0f, -1.0f, 0});
    // The true keeps the knob where it is in the world. Knob and holder both stand at (2, -1, 0),
    // so the knob ends up at the holder's origin and moves and scales with it.
    knob.transform().SetParent(&holder.transform(), true);
    auto& knobButton = knob.AddComponent<ObjectButton>();
    knobButton.normalPath = "Image/widgets/knob_normal";
    knobButton.clickDownPath = "Image/widgets/knob_down";
    knobButton.GrayPath = "Image/widgets/knob_gray";
    knobButton.IsScaleType = true;
    auto& shadow = knob.AddComponent<SpriteShadow>();
    // The shadow object has to exist before its sorting layer can be changed, so it is created
    // here explicitly. It is then taken off the "Character" layer, which WorldSprite gives to the
    // knob.
    shadow.CreateShadow();
    if (GameObject* s = shadow.shadow.get()) {
        s->GetComponent<SpriteRenderer>()->SetSortingLayerName("Default");
    }
    GameObject& target = WorldSprite("Target", "Image/widgets/knob_gray", {2.0f, -3.1f, 0});
    target.AddComponent<WorldTouchAble>();
    // Shrinks the touch area too: 1.6 times 0.8 makes a box 1.28 units wide.
    target.transform().SetLocalScale({0.8f, 0.8f, 1});
    SpriteFade::AddFadeIn(target.GetComponent<SpriteRenderer>(), 1.5f);
    {
        // The sprite is made nearly clear at once, so it does not start out at full strength
        // before the fade. The colour is read back first so that only its alpha changes.
        Color c = target.GetComponent<SpriteRenderer>()->color();
        c.a = 0.1f;
        target.GetComponent<SpriteRenderer>()->SetColor(c);
    }
    g_knob = &knob;
    g_target = &target;

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    canvasObject.AddComponent<UIScale>();
    Transform& canvas = canvasObject.transform();

    // Title, blinking; a wrapped paragraph under it.
    Text& title = Label(canvas, "Title", "Widgets", {600, 80}, {}, 54);
    // The offset counts from the top edge and y grows upwards, so a negative value moves the title
    // down into the screen.
    RectTransformHelper::SetAnchor(*title.rectTransform(), AnchorPresets::TopCenter, 0, -70);
    UITextBlink::AddBlink(&title, 0.9f, 0.9f, 0.5f);
    Text& paragraph =
        Label(canvas, "Paragraph",
              "Drag the list and let it go: it coasts, slows down and springs back at its ends. "
              "Tap a cell to select it, press the green knob, tap the grey target.",
              {640, 130}, {}, 25, TextAnchor::UpperLeft);
    paragraph.horizontalOverflow = HorizontalWrapMode::Wrap;
    RectTransformHelper::SetAnchor(*paragraph.rectTransform(), AnchorPresets::TopCenter, 0, -190);

    // Bars: one easing its fill, one counting a number.
    GameObject& bars = GameObject::Create("Bars", &canvas);
    UIBuilder::AddRect(bars, {640, 150}, {0, 290});
    Label(bars.transform(), "BarLabel", "ease", {120, 40}, {-260, 40}, 26, TextAnchor::MiddleLeft);
    Picture(bars.transform(), "BarBack", {460, 34}, {60, 40}, nullptr, Color::FromBytes(230, 220, 200));
    Image& fill = Picture(bars.transform(), "BarFill", {460, 34}, {60, 40}, nullptr, kLeaf);
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.3f);
    auto& slow = fill.gameObject().AddComponent<BarSlowChange>();
    slow.BarIMG = &fill;
    slow.DelayRate = 0.3f;
    // The same value as the fill already has, so the bar rests until the director asks for 0.9.
    slow.SetTargetRate(0.3f);
    Label(bars.transform(), "ProgressLabel", "count", {120, 40}, {-260, -30}, 26, TextAnchor::MiddleLeft);
    Picture(bars.transform(), "ProgressBack", {460, 34}, {60, -30}, nullptr, Color::FromBytes(230, 220, 200));
    // Scaled from its left end: the pivot sits there.
    Image& progressFill = Picture(bars.transform(), "ProgressFill", {460, 34}, {}, nullptr, kWood);
    RectTransformHelper::SetPivot(*progressFill.rectTransform(), PivotPresets::MiddleLeft);
    // Set after the pivot, because the position is that of the pivot. The bar's background is 460
    // wide around x = 60, so its left end is at 60 - 230 = -170, and the fill starts exactly
    // there.
    progressFill.rectTransform()->SetAnchoredPosition({-170, -30});
    Text& number = Label(bars.transform(), "ProgressNum", "", {120, 40}, {60, -30}, 26);
    number.SetColor(Color::white());
    auto& progress = bars.AddComponent<ProgressBarUI>();
    progress.barImage = &progressFill;
    progress.numText = &number;
    // The image, the text and the maximum are in place before the number that is shown through
    // them. 40 of 200 is a fifth of the bar; the director's 170 is 0.85 of it.
    progress.SetMaxNum(200);
    progress.SetNum(40);

    // The scrolling list: a masked viewport, the panel of cells inside it.
    GameObject& listObject = GameObject::Create("List", &canvas);
    UIBuilder::AddRect(listObject, {340, 560}, {-165, -70});
    listObject.AddComponent<Image>().SetColor(Color::FromBytes(255, 250, 238, 200));
    // Cuts off the cells that reach beyond the viewport; the panel inside is taller than the 560
    // units shown.
    listObject.AddComponent<RectMask2D>();
    auto& scroll = listObject.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& panel = GameObject::Create("scrollpanel", &listObject.transform());
    auto& panelRect = UIBuilder::AddRect(panel, {0, 600});
    RectTransformHelper::SetAnchor(panelRect, AnchorPresets::HorStretchTop);
    RectTransformHelper::SetPivot(panelRect, PivotPresets::TopCenter);
    // Under anchors stretched across the parent the width is an addition to the parent's, so 0
    // means the full 340 of the list, while the height is a plain 600. Size and position come
    // after the anchor and pivot calls so that these values are the ones that stand.
    panelRect.SetSizeDelta({0, 600});
    panelRect.SetAnchoredPosition({0, 0});
    scroll.content = &panelRect;
    auto& list = listObject.AddComponent<ShowcaseList>();
    // Two inactive samples that carry just a position. The second lies 105 below the first and 20
    // to its right; with cells 96 high, that step leaves 9 units between rows.
    for (auto [name, x, y] :
         {std::tuple{"FirstCell", -10.0f, -60.0f}, std::tuple{"SecondRow", 10.0f, -165.0f}}) {
        GameObject& sample = GameObject::Create(name, &panel.transform());
        sample.transform().SetLocalPosition({x, y, 0});
        sample.SetActive(false);
        (std::string(name) == "FirstCell" ? list.CellFirstGroup1 : list.CellSecondGroup1) = &sample;
    }
    std::vector<std::string> names;
    names.reserve(30);
    const char* trees[] = {"Oak", "Ash", "Birch", "Cedar", "Elm", "Fir", "Hazel", "Larch", "Maple", "Pine"};
    for (int i = 0; i < 30; ++i) {
        // The running number keeps the names apart once the ten trees repeat: i = 0 gives "Oak 1",
        // i = 10 "Oak 11" and i = 29 "Pine 30".
        names.push_back(std::string(trees[i % 10]) + " " + std::to_string(i + 1));
    }
    // Comes after the scroll content and both sample cells are set, so the list has them at hand
    // when it is given its data.
    list.ShowCellsData(names);
    g_list = &list;

    // Fading texts beside the list; a badge that fades in late.
    Text& fading = Label(canvas, "Fading", "fades out and in", {300, 60}, {185, 200}, 28);
    Text& hello = Label(canvas, "Hello", "fades in", {300, 60}, {185, 145}, 28);
    // Starts faint, as the fade-in is not to begin from a fully visible text; red, green and blue
    // stay those of kInk.
    hello.SetColor(Color(kInk.r, kInk.g, kInk.b, 0.1f));
    UITextFade::AddFadeIn(&hello, 2.0f, 0.5f);
    Image& badge = Picture(canvas, "Badge", {110, 110}, {185, 50}, "badge");
    UIImageFade::AddFadeIn(&badge, 1.0f, 0.4f);

    // A strip that glides to its right end and reports where it is.
    GameObject& strip = GameObject::Create("Strip", &canvas);
    UIBuilder::AddRect(strip, {640, 120}, {0, -450});
    strip.AddComponent<Image>().SetColor(Color::FromBytes(255, 250, 238, 200));
    strip.AddComponent<RectMask2D>();
    auto& stripScroll = strip.AddComponent<ScrollRect>();
    stripScroll.vertical = false;
    GameObject& stripContent = GameObject::Create("StripContent", &strip.transform());
    // 1500 units of content in a strip 640 wide leave 860 to scroll. Anchor and pivot at the left
    // put the content's left end on the strip's, so the glide begins there.
    auto& stripRect = UIBuilder::AddRect(stripContent, {1500, 120});
    RectTransformHelper::SetAnchor(stripRect, AnchorPresets::MiddleLeft);
    RectTransformHelper::SetPivot(stripRect, PivotPresets::MiddleLeft);
    for (int i = 0; i < 12; ++i) {
        // Positions count from the middle of the content, so -750 is its left edge. The first
        // picture is centred at -680 and the twelfth at -680 + 11 * 124 = 684; with a half width
        // of 48 it ends at 732, inside the edge at 750. Every third picture, from the first on, is
        // a badge.
        Picture(stripContent.transform(), "StripBadge", {96, 96},
                {-750 + 70 + 124.0f * static_cast<float>(i), 0}, i % 3 == 0 ? "badge" : "panel");
    }
    stripScroll.content = &stripRect;
    auto& rate = strip.AddComponent<ScrollViewRateShow>();
    strip.AddComponent<ScrollRectSlowChange>();

    // Panels held to the corners and a status line stretched along the bottom.
    const std::pair<AnchorPresets, Vector2> corners[] = {{AnchorPresets::TopLeft, {60, -60}},
                                                         {AnchorPresets::TopRight, {-60, -60}},
                                                         {AnchorPresets::BottomLeft, {60, 60}},
                                                         {AnchorPresets::BottomRight, {-60, 60}}};
    for (const auto& [preset, offset] : corners) {
        Image& corner = Picture(canvas, "Corner", {80, 80}, {}, "panel");
        RectTransformHelper::SetAnchor(*corner.rectTransform(), preset, offset.x, offset.y);
    }
    GameObject& footer = GameObject::Create("Footer", &canvas);
    // With stretched anchors the negative width means the parent's width less 210, which is 105
    // free at each side. The corner panels, 80 wide and centred 60 from the edge, reach to 100, so
    // the footer passes between them.
    auto& footerRect = UIBuilder::AddRect(footer, {-210, 56});
    RectTransformHelper::SetAnchor(footerRect, AnchorPresets::HorStretchBottom, 0, 60);
    footer.AddComponent<Image>().SetColor(Color::FromBytes(93, 64, 55, 230));
    Text& status =
        Label(footer.transform(), "Status", "", {0, 0}, {}, 19, TextAnchor::MiddleCenter, Color::white());
    RectTransformHelper::SetAnchor(*status.rectTransform(), AnchorPresets::StretchAll);
    // Again relative to the parent: 10 units of margin at the left and right, and the footer's
    // full height.
    status.rectTransform()->SetSizeDelta({-20, 0});

    auto& colours = canvasObject.AddComponent<TextColorSetting>();
    colours.color1 = Color::white();
    colours.colorList = {Color::white(), Color::FromBytes(255, 236, 179)};

    // Added last, since it refers to the widgets made above.
    auto& director = canvasObject.AddComponent<WidgetsDirector>();
    director.bar = &slow;
    director.progress = &progress;
    director.fading = &fading;
    director.status = &status;
    director.stripRate = &rate;
    director.list = &list;
    director.colours = &colours;
    // The knob and the target report straight to the director from here on; the list is joined to
    // it later, in the director's Start.
    knobButton.AddClick(Callback<>::Bind(&director, &WidgetsDirector::OnKnob));
    target.GetComponent<WorldTouchAble>()->onClick += Callback<>::Bind(&director, &WidgetsDirector::OnTarget);
    g_director = &director;
}

// Takes the middle between two opposite corners: with corners at (100, 200) and (440, 760) it
// gives (270, 480). The canvas corners are used as screen positions as they are, without going
// through the camera. On false, x and y are left as they were.
bool WidgetsScene::ListCentre(float& x, float& y) {
    ShowcaseList* list = g_list.get();
    if (list == nullptr) {
        return false;
    }
    Vector3 c[4];
    list->GetComponent<RectTransform>()->GetWorldCorners(c);
    x = (c[0].x + c[2].x) / 2;
    y = (c[0].y + c[2].y) / 2;
    return true;
}

namespace {
// Works out the position at the time of the call, so it follows an object that the layout has
// moved. Without the object or a main camera it returns false and does not touch x and y.
bool WorldCentre(const Ref<GameObject>& object, float& x, float& y) {
    const Camera* camera = Camera::main();
    if (object == nullptr || camera == nullptr) {
        return false;
    }
    const Vector3 p = camera->WorldToScreenPoint(object->transform().position());
    x = p.x;
    y = p.y;
    return true;
}
}  // namespace

bool WidgetsScene::KnobCentre(float& x, float& y) {
    return WorldCentre(g_knob, x, y);
}

bool WidgetsScene::TargetCentre(float& x, float& y) {
    return WorldCentre(g_target, x, y);
}

// Can be called without a scene: the list position and the cell then read -1 and the counts 0. A
// cell of -1 can therefore also mean that nothing has been selected yet.
std::string WidgetsScene::Summary() {
    char line[200];
    const ShowcaseList* list = g_list.get();
    const WidgetsDirector* d = g_director.get();
    const ScrollRect* scroll = list ? list->GetComponent<ScrollRect>() : nullptr;
    std::snprintf(line, sizeof line, "list at %.3f, %zu cells; cell %d selected; knob %d, target %d",
                  scroll ? scroll->verticalNormalizedPosition() : -1.0f,
                  list ? list->ItemSlotList.size() : 0u, d ? d->lastCell : -1, d ? d->knobClicks : 0,
                  d ? d->targetTaps : 0);
    return line;
}

}  // namespace canopy
