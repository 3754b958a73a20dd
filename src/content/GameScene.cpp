#include "content/GameScene.h"

#include <memory>
#include <string>

#include "audio/BGMPlayer.h"
#include "audio/SoundClipManager.h"
#include "audio/SoundPlayer.h"
#include "content/ActorTemplates.h"
#include "content/DuelTemplates.h"
#include "content/EffectTemplates.h"
#include "content/GameResources.h"
#include "content/HudTemplates.h"
#include "game/duel/CameraController.h"
#include "game/duel/DuelFeel.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/GameSound.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/PauseViewScript.h"
#include "game/flow/views/SettingsViewScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "game/flow/views/SoundSwitchScript.h"
#include "game/flow/views/ToastScript.h"
#include "game/flow/views/ViewManageScript.h"
#include "game/flow/views/ViewMusicScript.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "scene/debug/ScreenShot.h"

namespace canopy {

namespace {

constexpr Color kCream = Color::FromBytes(255, 246, 222);
constexpr Color kGold = Color::FromBytes(255, 214, 74);
constexpr Color kInk = Color::FromBytes(22, 34, 26, 205);
constexpr Color kShade = Color::FromBytes(6, 12, 8, 150);
// Deep enough that the cream captions on it read at 4.7:1.
constexpr Color kLeaf = Color::FromBytes(50, 125, 45);
constexpr Color kWood = Color::FromBytes(150, 96, 52);
constexpr Color kDim = Color::FromBytes(196, 214, 190);
// Behind the HUD's labels: dark enough for cream and gold text over the brightest leaves.
constexpr Color kPlate = Color::FromBytes(14, 26, 18, 170);
constexpr Color kWarn = Color::FromBytes(255, 170, 120);
// The cards laid over the duel (pause, game over): opaque, so their text reads over nothing else.
constexpr Color kCard = Color::FromBytes(30, 44, 32);
// The buttons that play a run again: a dusk blue apart from the card's greens and the wood, cream
// captions on it at about 8:1.
constexpr Color kDusk = Color::FromBytes(44, 78, 96);

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};

std::shared_ptr<AudioClip> Sound(const std::string& name) {
    return GameResources::Sound(name);
}

RectTransform& Rect(GameObject& o, Vector2 size, Vector2 at = {}, Vector2 anchor = kCentre) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// A rectangle covering its whole parent.
void Stretch(GameObject& o) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// A band across the whole width of its parent, `height` tall, at `y` from the anchor edge.
void Band(GameObject& o, float height, float y, float anchorY) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, anchorY});
    rect.SetAnchorMax({1, anchorY});
    rect.SetSizeDelta({0, height});
    rect.SetAnchoredPosition({0, y});
}

GameObject& Node(std::string name, GameObject& parent) {
    return GameObject::Create(std::move(name), &parent.transform());
}

// A text child of `parent`, `size` canvas units, at `at` from `anchor`.
Text& TextNode(GameObject& parent, std::string name, std::string text, int fontSize, Color color,
               Vector2 size, Vector2 at, Vector2 anchor = kCentre,
               TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& o = Node(std::move(name), parent);
    Rect(o, size, at, anchor);
    return UIBuilder::AddLabel(o, std::move(text), fontSize, color, align);
}

Image& Panel(GameObject& o, Color color, bool catchesPointer = false) {
    auto& image = o.AddComponent<Image>();
    image.SetColor(color);
    image.raycastTarget = catchesPointer;
    return image;
}

// A flat button with a centred caption: the button's own image takes the presses.
Button& MakeButton(GameObject& parent, std::string name, std::string caption, Vector2 size, Vector2 at,
                   Vector2 anchor, Color color, int fontSize) {
    GameObject& o = Node(std::move(name), parent);
    Rect(o, size, at, anchor);
    auto& image = Panel(o, color, true);
    auto& button = o.AddComponent<Button>();
    button.targetGraphic = image;
    GameObject& edge = Node("Edge", o);
    Rect(edge, {size.x, 6}, {0, -size.y / 2 + 3});
    Panel(edge, Color(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1));
    GameObject& text = Node("Text", o);
    Stretch(text);
    UIBuilder::AddLabel(text, std::move(caption), fontSize, kCream);
    // Every button clicks audibly while sound is on.
    auto& click = o.AddComponent<SoundPlayer>();
    click.playtype = SoundEffectPlayType::PlayOnClick;
    click.audioClip = Sound(GameSound::Click);
    click.DontUseAndroidSoundPool = true;
    return button;
}

// The sound on/off button (effects and music together, kept in the store).
void MakeSoundButton(GameObject& parent, Vector2 at, Vector2 anchor) {
    Button& button =
        MakeButton(parent, "SoundBtn", SoundSwitchScript::kOnText, {200, 64}, at, anchor, kInk, 26);
    auto& sound = button.gameObject().AddComponent<SoundSwitchScript>();
    button.onClick += Callback<>::Bind(&sound, &SoundSwitchScript::OnClickSoundBtn);
}

// The effects manager (kept across scene loads) and the music, chosen by the view.
void BuildSound(GameObject& mainView) {
    // The effects' clips come decoded once a process, like the music's, not again by every new
    // scene: the manager takes them as it wakes, so it wakes once they are in its list.
    GameObject& manager = GameObject::Create("SoundClipManager");
    manager.SetActive(false);
    auto& effects = manager.AddComponent<SoundClipManager>();
    std::vector<std::string> names{GameSound::Click,      GameSound::LevelWon, GameSound::BowDraw,
                                   GameSound::BowRelease, GameSound::BodyHit,  GameSound::BossArrive,
                                   GameSound::BossHit,    GameSound::HeroHit};
    for (int run = 1; run <= GameSound::kHeadHitSteps; ++run) {
        names.push_back(GameSound::HeadHit(run));
    }
    for (const std::string& name : names) {
        if (auto clip = Sound(name)) {
            effects.audioArray.push_back(std::move(clip));
        }
    }
    manager.SetActive(true);
    GameObject& music = GameObject::Create("Music");
    auto& chooser = music.AddComponent<ViewMusicScript>();
    chooser.MainView = mainView;
    auto piece = [&](const char* name, const char* clip) -> BGMPlayer& {
        GameObject& o = Node(name, music);
        o.SetActive(false);
        auto& player = o.AddComponent<BGMPlayer>();
        player.PlayType = AudioPlayType::SinglePlay_Loop;
        player.SingleClip = Sound(clip);
        return player;
    };
    chooser.MainMusic = piece("MainMusic", GameSound::MainMusic);
    chooser.DuelMusic = piece("DuelMusic", GameSound::DuelMusic);
}

// The black cover: a canvas of its own drawn over every other, one black image over the screen.
void BuildBlackScreen(GameObject& root) {
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 100;
    root.AddComponent<CanvasScaler>();
    GameObject& cover = Resources::TemplateScene().CreateGameObject("Cover", &root.transform());
    Stretch(cover);
    Panel(cover, Color::black(), true);
}

void BuildGesture(GameObject& root) {
    root.transform().SetPosition({GameScene::kGestureAt[0], GameScene::kGestureAt[1], 0});
    ActorTemplates::AddPiece(root, "Gesture", "UI", ActorTemplates::Play::Loop, 50);
}

void BuildGameHud(GameObject& screen, GameManageScript& game) {
    // Everything on the duel's screen keeps clear of a notch and a home bar.
    GameObject& canvas = Node("SafeHud", screen);
    canvas.AddComponent<SafeArea>();
    TiaoUIScript& bar = HudTemplates::BuildLevelBar(canvas.transform(), 118);
    game.TiaoUI = bar.gameObject();

    // The run's score on a dark plate, so it reads over any leaves: the number is the text the
    // controller adds points to (the plate's first text); the caption rides along above it.
    // Right of the level bar, clear of the head-shot badge that lands under the bar; the corner
    // above it stays free for a small button.
    GameObject& score = Node("ScoreUI", canvas);
    Rect(score, {180, 104}, {-102, -136}, Vector2{1, 1});
    Panel(score, kPlate);
    Text& number = TextNode(score, "Number", "0", 52, kGold, {170, 60}, {0, -14});
    number.shrinkToFit = true;
    TextNode(score, "Caption", "SCORE", 24, kCream, {170, 30}, {0, 32});
    game.ScoreUI = score;

    Button& back = MakeButton(canvas, "BackBtnUI", "MENU", {128, 64}, {84, -62}, kTopLeft, kInk, 28);
    back.onClick += Callback<>::Bind(&game, &GameManageScript::OnClickBackBtn);
    game.BackBtnUI = back.gameObject();
    // Shown once the level's first kill has hidden the back button (bound to the view switcher once
    // that is made). Not in the back button's corner: the points of every hit float up there. It
    // takes the free corner above the score.
    Button& pause = MakeButton(canvas, "PauseBtnUI", "PAUSE", {128, 56}, {-84, -44}, kTopRight, kInk, 28);
    pause.gameObject().SetActive(false);
    game.PauseBtnUI = pause.gameObject();

    // The tips of the first duels, under the level bar.
    GameObject& tip = Node("TipUI", canvas);
    Rect(tip, {700, 64}, {0, -232}, kTop);
    Panel(tip, kPlate);
    Text& tipText = TextNode(tip, "Text", "", 32, kCream, {680, 56}, {0, 0});
    tipText.shrinkToFit = true;
    tip.SetActive(false);
    game.TipUI = tip;

    // The quiet seconds after the boss falls.
    GameObject& cleared = Node("LevelClearedUI", canvas);
    Rect(cleared, {620, 130}, {0, 250});
    // A card rather than a see-through plate: the confetti bursts behind it, and bright dots seen
    // through a dark veil turn to muddy olive.
    Panel(cleared, kCard);
    Text& clearedText = TextNode(cleared, "Text", "LEVEL 1 CLEARED", 64, kGold, {580, 100}, {0, 0});
    clearedText.shrinkToFit = true;
    cleared.SetActive(false);
    game.LevelClearedUI = cleared;

    // The points and badges that float over the duel: over the HUD, under the views and cards that
    // are laid over it later (their dimming covers them).
    GameObject& floating = Node("Floating", screen);
    Stretch(floating);
}

GameObject& BuildMainView(GameObject& canvas) {
    GameObject& view = Node("MainView", canvas);
    view.AddComponent<SafeArea>();  // its title, buttons and lines clear of a notch and a home bar
    auto& main = view.AddComponent<MainManageScript>();

    // A band behind the title so it reads over the canopy, and the title itself with a drop shadow.
    GameObject& band = Node("TitleBand", view);
    Band(band, 220, -250, 1);
    Panel(band, kShade);
    TextNode(view, "TitleShadow", "Canopy Duel", 92, Color::FromBytes(10, 24, 12, 220), {700, 120}, {4, -244},
             kTop);
    TextNode(view, "Title", "Canopy Duel", 92, kCream, {700, 120}, {0, -238}, kTop);
    TextNode(view, "Tagline", "Draw, aim, loose - one arrow at a time", 28, kDim, {700, 40}, {0, -318}, kTop);

    // Progress: two captions over their numbers, on a dark card above the play button.
    GameObject& card = Node("Card", view);
    Rect(card, {560, 170}, {0, 372}, kBottom);
    Panel(card, kInk);
    TextNode(view, "LevelCaption", "LEVEL", 28, kDim, {260, 36}, {-140, 420}, kBottom);
    TextNode(view, MainManageScript::kLevelChild, "1", 64, kGold, {260, 72}, {-140, 360}, kBottom)
        .shrinkToFit = true;
    TextNode(view, "BestCaption", "BEST", 28, kDim, {260, 36}, {140, 420}, kBottom);
    TextNode(view, MainManageScript::kBestChild, "0", 64, kGold, {260, 72}, {140, 360}, kBottom).shrinkToFit =
        true;

    Button& play = MakeButton(view, "PlayBtn", "PLAY", {320, 112}, {0, 170}, kBottom, kLeaf, 56);
    play.onClick += Callback<>::Bind(&main, &MainManageScript::OnClickGameBtn);
    // Clear above the progress card, shown while a best run is kept that can be watched.
    Button& watch = MakeButton(view, MainManageScript::kWatchBestChild, "WATCH BEST RUN", {320, 64}, {0, 528},
                               kBottom, kDusk, 28);
    watch.onClick += Callback<>::Bind(&main, &MainManageScript::OnClickWatchBestBtn);
    watch.gameObject().SetActive(false);

    GameObject& warning = Node(MainManageScript::kSaveWarningChild, view);
    Rect(warning, {600, 50}, {0, 64}, kBottom);
    Panel(warning, kPlate);
    TextNode(warning, "Text", "Progress is not being saved", 28, kWarn, {580, 44}, {0, 0}).shrinkToFit = true;
    warning.SetActive(false);
    MakeSoundButton(view, {-116, -62}, kTopRight);
    MakeButton(view, "SettingsBtn", "SETTINGS", {200, 64}, {116, -62}, kTopLeft, kInk, 26);
    return view;
}

// A view laid over the duel as a card: a dim over the whole screen that takes every press, so
// nothing behind the card reacts, the card `size` at `y` from the centre with a wooden stripe along
// its top edge, and its title at `titleY`. The view carries `Script`; the caller fills the card.
template <class Script>
Script& CardView(GameObject& canvas, std::string name, Vector2 size, float y, std::string title,
                 float titleY) {
    GameObject& view = Node(std::move(name), canvas);
    Stretch(view);
    auto& script = view.AddComponent<Script>();
    GameObject& shade = Node("Shade", view);
    Stretch(shade);
    Panel(shade, kShade, true);

    GameObject& card = Node("Card", view);
    Rect(card, size, {0, y});
    Panel(card, kCard);
    constexpr float kStripe = 10;
    GameObject& stripe = Node("Stripe", view);
    Rect(stripe, {size.x, kStripe}, {0, y + (size.y - kStripe) / 2});
    Panel(stripe, kWood);
    TextNode(view, "Title", std::move(title), 76, kCream, {size.x - 40, 100}, {0, titleY});
    return script;
}

GameObject& BuildSettleView(GameObject& canvas) {
    auto& settle = CardView<SettleViewScript>(canvas, "SettleView", {620, 660}, 10, "GAME OVER", 260);
    GameObject& view = settle.gameObject();
    GameObject& best = Node(SettleViewScript::kNewBestChild, view);
    Rect(best, {240, 48}, {0, 186});
    Panel(best, kGold);
    TextNode(best, "Text", "NEW BEST", 32, Color::FromBytes(40, 30, 6), {230, 44}, {0, 0});
    best.SetActive(false);

    // The run beside the best, then the level reached.
    TextNode(view, "ScoreCaption", "SCORE", 28, kDim, {270, 36}, {-145, 120});
    TextNode(view, SettleViewScript::kRunScoreChild, "0", 64, kGold, {270, 72}, {-145, 68}).shrinkToFit =
        true;
    TextNode(view, "BestCaption", "BEST SCORE", 28, kDim, {270, 36}, {145, 120});
    TextNode(view, SettleViewScript::kBestChild, "0", 64, kGold, {270, 72}, {145, 68}).shrinkToFit = true;
    TextNode(view, "LevelCaption", "LEVEL REACHED", 28, kDim, {560, 36}, {0, -4});
    TextNode(view, SettleViewScript::kLevelChild, "1", 64, kGold, {560, 72}, {0, -52}).shrinkToFit = true;

    Button& retry = MakeButton(view, "RetryBtn", "RETRY", {260, 96}, {-145, -150}, kCentre, kLeaf, 44);
    retry.onClick += Callback<>::Bind(&settle, &SettleViewScript::OnClickRetryBtn);
    Button& menu = MakeButton(view, "MainBtn", "MAIN MENU", {260, 96}, {145, -150}, kCentre, kWood, 36);
    menu.onClick += Callback<>::Bind(&settle, &SettleViewScript::OnClickMainBtn);
    // The run just lost, again: under the two, across the card (shown while it can be watched).
    Button& watch =
        MakeButton(view, SettleViewScript::kWatchChild, "WATCH", {550, 80}, {0, -258}, kCentre, kDusk, 34);
    watch.onClick += Callback<>::Bind(&settle, &SettleViewScript::OnClickWatchBtn);
    watch.gameObject().SetActive(false);
    MakeSoundButton(view, {0, -380}, kCentre);
    view.SetActive(false);
    return view;
}

// The mark of a replay being watched: a plate at the bottom, over everything on the canvas.
void BuildReplayBadge(GameObject& canvas) {
    GameObject& area = Node("ReplayBadge", canvas);
    area.AddComponent<SafeArea>();
    GameObject& plate = Node("Plate", area);
    Rect(plate, {620, 72}, {0, 44}, kBottom);
    Panel(plate, kPlate);
    GameObject& mark = Node("Mark", plate);
    Rect(mark, {16, 16}, {-272, 0});
    Panel(mark, Color::FromBytes(230, 70, 60));
    TextNode(plate, "Label", "REPLAY", 34, kGold, {170, 56}, {-170, 0});
    TextNode(plate, "Leave", "tap or Esc to leave", 28, kCream, {360, 52}, {110, 0}).shrinkToFit = true;
}

// A one-line message near the bottom of the screen, inside the safe area (hidden until shown).
ToastScript& BuildToast(GameObject& canvas) {
    GameObject& area = Node("ToastArea", canvas);
    area.AddComponent<SafeArea>();
    GameObject& holder = Node("Toast", area);
    Stretch(holder);
    auto& toast = holder.AddComponent<ToastScript>();
    GameObject& plate = Node("Plate", holder);
    Rect(plate, {680, 60}, {0, 40}, kBottom);
    Panel(plate, kPlate);
    TextNode(plate, "Text", "", 26, kCream, {660, 52}, {0, 0}).shrinkToFit = true;
    plate.SetActive(false);
    return toast;
}

// The settings card: the two volumes with their steps, three switches and DONE. It sits below the
// main view's title band (which reaches 360 units down from the top of the design height), so the
// title shows whole and dimmed above the card rather than cut by the card's top edge.
SettingsViewScript& BuildSettingsView(GameObject& canvas) {
    constexpr float kY = -130;  // its top edge 370 units down, its bottom edge 110 units up
    auto& settings =
        CardView<SettingsViewScript>(canvas, "SettingsView", {620, 800}, kY, "SETTINGS", kY + 330);
    GameObject& view = settings.gameObject();
    const auto volume = [&](const char* caption, const char* value, float y,
                            void (SettingsViewScript::*down)(), void (SettingsViewScript::*up)(),
                            const char* name) {
        TextNode(view, std::string(name) + "Caption", caption, 32, kCream, {240, 48}, {-170, kY + y}, kCentre,
                 TextAnchor::MiddleLeft);
        MakeButton(view, std::string(name) + "Down", "-", {88, 88}, {20, kY + y}, kCentre, kWood, 44)
            .onClick += Callback<>::Bind(&settings, down);
        TextNode(view, value, "100%", 36, kGold, {130, 48}, {135, kY + y});
        MakeButton(view, std::string(name) + "Up", "+", {88, 88}, {250, kY + y}, kCentre, kWood, 44)
            .onClick += Callback<>::Bind(&settings, up);
    };
    volume("MUSIC", SettingsViewScript::kMusicValueChild, 200, &SettingsViewScript::MusicDown,
           &SettingsViewScript::MusicUp, "Music");
    volume("EFFECTS", SettingsViewScript::kEffectsValueChild, 90, &SettingsViewScript::EffectsDown,
           &SettingsViewScript::EffectsUp, "Effects");
    const auto toggle = [&](const char* name, float y, void (SettingsViewScript::*flip)()) {
        MakeButton(view, name, "", {540, 84}, {0, kY + y}, kCentre, kInk, 32).onClick +=
            Callback<>::Bind(&settings, flip);
    };
    toggle(SettingsViewScript::kVibrationChild, -20, &SettingsViewScript::ToggleVibration);
    toggle(SettingsViewScript::kImageEffectsChild, -120, &SettingsViewScript::ToggleImageEffects);
    toggle(SettingsViewScript::kReducedMotionChild, -220, &SettingsViewScript::ToggleReducedMotion);
    MakeButton(view, "DoneBtn", "DONE", {260, 90}, {0, kY - 330}, kCentre, kLeaf, 40).onClick +=
        Callback<>::Bind(&settings, &SettingsViewScript::Close);
    view.SetActive(false);
    return settings;
}

GameObject& BuildPauseView(GameObject& canvas, ViewManageScript& views) {
    GameObject& view =
        CardView<PauseViewScript>(canvas, "PauseView", {560, 460}, 20, "PAUSED", 165).gameObject();

    GameObject& buttons = Node(PauseViewScript::kButtonsChild, view);
    Stretch(buttons);
    MakeButton(buttons, "ResumeBtn", "RESUME", {360, 100}, {0, 30}, kCentre, kLeaf, 44).onClick +=
        Callback<>::Bind(&views, &ViewManageScript::Resume);
    MakeButton(buttons, "QuitBtn", "MAIN MENU", {360, 100}, {0, -110}, kCentre, kWood, 40).onClick +=
        Callback<>::Bind(&views, &ViewManageScript::AskQuit);
    MakeSoundButton(buttons, {-110, -270}, kCentre);
    MakeButton(buttons, "SettingsBtn", "SETTINGS", {200, 64}, {110, -270}, kCentre, kInk, 26);

    GameObject& confirm = Node(PauseViewScript::kConfirmChild, view);
    Stretch(confirm);
    TextNode(confirm, "Question", "Leave the duel?", 40, kCream, {520, 56}, {0, 60});
    TextNode(confirm, "Detail", "The level starts again from its first enemy", 24, kDim, {520, 36}, {0, 12})
        .shrinkToFit = true;
    MakeButton(confirm, "YesBtn", "LEAVE", {220, 100}, {-125, -110}, kCentre, kWood, 40).onClick +=
        Callback<>::Bind(&views, &ViewManageScript::QuitFromPause);
    MakeButton(confirm, "NoBtn", "STAY", {220, 100}, {125, -110}, kCentre, kLeaf, 40).onClick +=
        Callback<>::Bind(&views, &ViewManageScript::CancelQuit);
    confirm.SetActive(false);
    view.SetActive(false);
    return view;
}

}  // namespace

void GameScene::Register(Engine& engine) {
    DuelTemplates::Register();
    Resources::RegisterTemplate(std::string(kBlackScreen), BuildBlackScreen);
    Resources::RegisterTemplate(std::string(kGesture), BuildGesture);
    engine.RegisterSceneInGroups(std::string(kName), &GameScene::BuildInGroups);
}

void GameScene::AddReplayBadge() {
    if (GameObject* canvas = GameObject::Find("Canvas")) {
        BuildReplayBadge(*canvas);
    }
}

void GameScene::ShowToast(const std::string& message) {
    if (GameObject* toast = GameObject::Find("Toast")) {
        if (auto* script = toast->GetComponent<ToastScript>()) {
            script->Show(message);
        }
    }
}

void GameScene::Build(Scene& scene) {
    SceneBuild build = BuildInGroups(scene);
    while (!build.Step()) {
        build.WaitForWorker();
    }
}

SceneBuild GameScene::BuildInGroups(Scene& scene) {
    (void)scene;  // GameObject::Create fills the scene being built

    // The art and the sounds are read and decoded on a worker (or were, ahead of this build);
    // the objects are made on this thread, a group at a time.
    {
        std::future<GameResources::Decoded> ahead = GameResources::TakeReadAhead();
        std::vector<GameResources::File> files;
        if (!ahead.valid()) {
            files = GameResources::Locate();
        }
        GameResources::Decoded decoded;
        SceneBuild::OnWorker read{
            [&] { decoded = ahead.valid() ? ahead.get() : GameResources::Decode(files); }};
        co_await read;
        GameResources::Install(std::move(decoded));
        GameResources::LoadSkeletons();
    }
    co_yield 0.3f;

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(CameraController::kDesignSize);
    cameraObject.AddComponent<CameraController>();

    // The game view: the controller on the root, the world under it.
    GameObject& gameView = GameObject::Create("GameView");
    auto& game = gameView.AddComponent<GameManageScript>();
    game.MainCamera = cameraObject;
    gameView.AddComponent<DuelFeel>();

    GameObject& effects =
        Object::Instantiate(*Resources::Load(EffectTemplates::kEffectGroup), &gameView.transform());
    effects.name = "EffectGroup";

    // The world that scrolls: the background first (drawn behind), then the forest and the enemy.
    GameObject& moveGroup = Node("MoveGroup", gameView);
    game.MoveGroup = moveGroup;
    GameObject& bg = Node("BG", moveGroup);
    DuelTemplates::SetUpBackground(bg.AddComponent<BGManageScript>());
    game.BG = bg;
    GameObject& forest = Node("Forest", moveGroup);
    DuelTemplates::SetUpForest(forest.AddComponent<ForestManageScript>());
    game.Forest = forest;
    GameObject& target = Node("Target", moveGroup);
    ActorTemplates::SetUpTarget(target.AddComponent<TargetManageScript>(), effects);
    game.Target = target;
    co_yield 0.5f;

    GameObject& hero = Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &gameView.transform());
    hero.name = "Leading";
    GameObject& heroEffects = Node("Effect", gameView);
    ActorTemplates::SetUpLeading(*hero.GetComponent<LeadingManageScript>(), effects, heroEffects,
                                 Resources::Load(HudTemplates::kHintUI));
    game.Leading = hero;

    game.GestureAni = Resources::Load(kGesture);
    game.TextUI = Resources::Load(HudTemplates::kTextUI);
    game.SuccessParticle = Resources::Load(HudTemplates::kSuccessParticle);
    game.BlackScreen = Resources::Load(kBlackScreen);
    co_yield 0.65f;

    // The interface: the game view's display first, the two views over it.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {720, 1280};
    // The whole design rectangle always fits: a tall phone gets a taller canvas, a landscape window
    // a wider one, and nothing is scaled past the screen.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    BuildGameHud(canvas, game);
    co_yield 0.75f;
    GameObject& mainView = BuildMainView(canvas);
    co_yield 0.85f;
    GameObject& settleView = BuildSettleView(canvas);
    BuildSound(mainView);
    co_yield 0.95f;

    // The key A saves the whole screen into the data folder: a rectangle larger than any screen,
    // clipped to the one there is (a landscape window or a tall phone as much as the design size).
    auto& shot = GameObject::Create("ScreenShot").AddComponent<ScreenShot>();
    shot.capwidth = 1 << 16;
    shot.capheight = 1 << 16;
    // Named by the date and time, and said where it went on a toast near the bottom.
    shot.nameByDateAndTime = true;
    ToastScript& toast = BuildToast(canvas);
    // In a browser the file lands in the page's own file system and the page hands it on as a
    // download, so the toast names the download rather than a path nobody can reach.
#ifdef __EMSCRIPTEN__
    constexpr bool kDownloaded = true;
#else
    constexpr bool kDownloaded = false;
#endif
    shot.onSaved += Callback<const std::string&>::FromLambda(
        [&toast](const std::string& path) { toast.Show(ToastScript::ScreenshotMessage(path, kDownloaded)); });

    GameObject& switcher = GameObject::Create("ViewManage");
    auto& views = switcher.AddComponent<ViewManageScript>();
    // Over everything else on the canvas; its buttons and the HUD's pause button call the switcher.
    GameObject& pauseView = BuildPauseView(canvas, views);
    game.PauseBtnUI->GetComponent<Button>()->onClick += Callback<>::Bind(&views, &ViewManageScript::Pause);
    // The settings card over everything, opened from the main view and the pause card.
    SettingsViewScript& settings = BuildSettingsView(canvas);
    for (const char* path : {"MainView/SettingsBtn", "PauseView/Buttons/SettingsBtn"}) {
        if (Transform* opener = canvas.transform().Find(path)) {
            opener->gameObject().GetComponent<Button>()->onClick +=
                Callback<>::Bind(&settings, &SettingsViewScript::Open);
        }
    }
    views.GameView = gameView;
    views.MainView = mainView;
    views.SettleView = settleView;
    views.PauseView = pauseView;
}

}  // namespace canopy
