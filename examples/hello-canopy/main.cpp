// hello-canopy: a small scene on the installed Canopy package. A leaf sprite glides across the
// screen by a tween, a button (a world sprite with a collider) plays a chime through the sound
// manager when tapped, and a list of thirty cells scrolls when dragged. It runs headless (offscreen
// drawing, the sound mixed in memory): it taps and drags by injected input for about a second of
// game time, then checks that each of them really
// happened (the leaf arrived, the tap was a click, the chime reached the mix, the list moved, the
// leaf was drawn) and exits 1 naming what did not.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "audio/SoundClipManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "ui/ObjectButton.h"
#include "ui/RectTransformHelper.h"
#include "ui/ScrollManage.h"

using namespace canopy;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kMixFrames = AudioDevice::kLoopbackFrequency / 60;  // the sound of one frame
const Color kLeafGreen = Color::FromBytes(76, 175, 80);
const Vector3 kLeafFrom{-2.0f, 3.0f, 0};
const Vector3 kLeafTo{2.0f, 4.5f, 0};

// A disc of `color` on transparent pixels, `size` pixels across, with a darker rim.
std::shared_ptr<Texture2D> Disc(int size, Color color) {
    auto texture = std::make_shared<Texture2D>(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            if (d <= r) {
                const float shade = d > r - 3 ? 0.7f : 1.0f;
                texture->SetPixel(x, y, Color(color.r * shade, color.g * shade, color.b * shade, 1));
            }
        }
    }
    texture->Apply();
    return texture;
}

// Half a second of a 660 Hz tone that fades out, as 16-bit mono at the mix rate.
std::shared_ptr<AudioClip> Chime() {
    const int rate = AudioDevice::kLoopbackFrequency;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(samples.size());
        samples[i] =
            static_cast<std::int16_t>(std::lround(0.4 * 32767.0 * fade * std::sin(2.0 * M_PI * 660.0 * t)));
    }
    return AudioClip::Create("chime", std::move(samples), 1, rate);
}

// The list: a name per cell.
class NameList final : public ScrollManage<std::string> {
public:
    NameList() = default;
    NameList(const NameList&) = default;

    void SetNewCellData(const std::string& item, GameObject& cell) override {
        if (Transform* label = cell.transform().Find("button/label")) {
            label->gameObject().GetComponent<Text>()->SetText(item);
        }
    }
};

struct Hello {
    Ref<GameObject> leaf;
    Ref<GameObject> button;
    Ref<NameList> list;
    Ref<ScrollRect> scroll;
    bool leafArrived = false;
    int clicks = 0;

    void OnClick() {
        ++clicks;
        if (SoundClipManager* sounds = SoundClipManager::instance()) {
            sounds->playGameSoundEffect("chime", false);
        }
    }
};

void RegisterArt() {
    Texture2D::Adopt("Hello/leaf", Disc(64, kLeafGreen));
    Texture2D::Adopt("Hello/button", Disc(96, Color::FromBytes(255, 179, 0)));
    Texture2D::Adopt("Hello/button_down", Disc(96, Color::FromBytes(230, 81, 0)));
    Resources::RegisterTemplate("Hello/Cell", [](GameObject& root) {
        auto& rect = UIBuilder::AddRect(root, {300, 80});
        rect.SetAnchorMin({0.5f, 1});
        rect.SetAnchorMax({0.5f, 1});
        GameObject& button = GameObject::Create("button", &root.transform());
        UIBuilder::AddRect(button, {300, 80});
        button.AddComponent<Image>().SetColor(Color::FromBytes(255, 248, 225));
        button.AddComponent<Button>();
        GameObject& label = GameObject::Create("label", &button.transform());
        UIBuilder::AddRect(label, {260, 70});
        UIBuilder::AddLabel(label, "", 28, Color::FromBytes(62, 39, 35), TextAnchor::MiddleLeft);
    });
}

void Build(Hello& hello) {
    GameObject& cameraObject = GameObject::Create(Camera::kMainCameraName);
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::FromBytes(200, 226, 206));

    // The sound manager, made the way a scene makes one: its clips first, then it goes live.
    GameObject& soundObject = GameObject::Create("SoundClipManager");
    soundObject.SetActive(false);
    auto& sounds = soundObject.AddComponent<SoundClipManager>();
    sounds.NumPlayer = 2;
    sounds.audioArray = {Chime()};
    soundObject.SetActive(true);

    GameObject& leaf = GameObject::Create("Leaf");
    leaf.transform().SetPosition(kLeafFrom);
    leaf.AddComponent<SpriteRenderer>().SetSprite(Sprite::FromTexture(Texture2D::Load("Hello/leaf")));
    Tween::Move(leaf.transform(), kLeafTo, 0.8f).OnComplete([&hello] { hello.leafArrived = true; });
    hello.leaf = &leaf;

    GameObject& button = GameObject::Create("Button");
    button.transform().SetPosition({0, 1.5f, 0});
    button.AddComponent<SpriteRenderer>();
    button.AddComponent<BoxCollider2D>().SetSize({0.96f, 0.96f});
    auto& objectButton = button.AddComponent<ObjectButton>();
    objectButton.normalPath = "Hello/button";
    objectButton.clickDownPath = "Hello/button_down";
    objectButton.IsScaleType = true;
    objectButton.AddClick(Callback<>::FromLambda([&hello] { hello.OnClick(); }));
    hello.button = &button;

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    GameObject& listObject = GameObject::Create("List", &canvasObject.transform());
    UIBuilder::AddRect(listObject, {340, 480}, {0, -320});
    listObject.AddComponent<Image>().SetColor(Color::FromBytes(93, 64, 55, 200));
    listObject.AddComponent<RectMask2D>();
    auto& scroll = listObject.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& panel = GameObject::Create("scrollpanel", &listObject.transform());
    auto& panelRect = UIBuilder::AddRect(panel, {0, 480});
    RectTransformHelper::SetAnchor(panelRect, AnchorPresets::HorStretchTop);
    RectTransformHelper::SetPivot(panelRect, PivotPresets::TopCenter);
    panelRect.SetSizeDelta({0, 480});
    panelRect.SetAnchoredPosition({0, 0});
    scroll.content = &panelRect;
    auto& list = listObject.AddComponent<NameList>();
    list.CellPrefabPath = "Hello/Cell";
    list.SelectImagePath.clear();
    list.PanelHeightMinValue = 480;
    // Where the first two cells sit: the list lays out the rest from them.
    for (auto [name, y] : {std::pair{"FirstCell", -50.0f}, std::pair{"SecondCell", -140.0f}}) {
        GameObject& sample = GameObject::Create(name, &panel.transform());
        sample.transform().SetLocalPosition({0, y, 0});
        sample.SetActive(false);
        (std::string_view(name) == "FirstCell" ? list.CellFirstGroup1 : list.CellSecondGroup1) = &sample;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) {
        names.push_back("Leaf " + std::to_string(i));
    }
    list.ShowCellsData(names);
    hello.list = &list;
    hello.scroll = &scroll;
}

// The loudest sample of the sound the frame just played.
float MixPeak() {
    float peak = 0;
    for (const float s : AudioDevice::Render(kMixFrames)) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

Vector2 ScreenPoint(const GameObject& object) {
    const Vector3 p = Camera::main()->WorldToScreenPoint(object.transform().position());
    return {p.x, p.y};
}

// Runs the scripted session and returns the problems found; none when the scene did everything.
std::vector<std::string> Session(Engine& engine, Hello& hello) {
    std::vector<std::string> problems;
    float quiet = 0;
    auto frames = [&](int n, float* peak) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(kFrame);
            const float p = MixPeak();
            if (peak != nullptr) {
                *peak = std::max(*peak, p);
            }
        }
    };
    frames(10, &quiet);

    // Tap the button: press and release over it.
    const Vector2 at = ScreenPoint(*hello.button);
    Input::InjectPointerMove(at);
    Input::InjectPointerDown(at);
    frames(2, &quiet);
    Input::InjectPointerUp(at);
    float chime = 0;
    frames(10, &chime);

    // Drag the list up by a third of the screen, then let it coast and settle.
    const float before = hello.scroll->verticalNormalizedPosition();
    Vector3 corners[4];
    hello.list->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vector2 from{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2 - 60};
    Input::InjectPointerDown(from);
    frames(1, nullptr);
    for (int i = 1; i <= 8; ++i) {
        Input::InjectPointerMove(from + Vector2{0, 200.0f * static_cast<float>(i) / 8});
        frames(1, nullptr);
    }
    Input::InjectPointerUp(from + Vector2{0, 200});
    frames(40, nullptr);
    const float after = hello.scroll->verticalNormalizedPosition();

    const Vector3 leafAt = hello.leaf->transform().position();
    std::printf(
        "hello-canopy: %d frames; leaf at (%.2f, %.2f); %d click(s); chime peak %.3f (%.3f before); "
        "list at %.3f (was %.3f), %zu cells\n",
        engine.frameCount(), leafAt.x, leafAt.y, hello.clicks, chime, quiet, after, before,
        hello.list->ItemSlotList.size());

    if (!hello.leafArrived || std::fabs(leafAt.x - kLeafTo.x) > 1e-4f ||
        std::fabs(leafAt.y - kLeafTo.y) > 1e-4f) {
        problems.emplace_back("the leaf's tween did not bring it to its end");
    }
    if (hello.clicks != 1) {
        problems.emplace_back("the tap on the button gave " + std::to_string(hello.clicks) +
                              " clicks, not 1");
    }
    if (quiet > 0.0f || chime < 0.05f) {
        problems.emplace_back("the chime did not reach the mix after the tap alone");
    }
    if (hello.list->ItemSlotList.size() != 30) {
        problems.emplace_back("the list made " + std::to_string(hello.list->ItemSlotList.size()) +
                              " cells, not 30");
    }
    if (!(before > 0.99f && after < before - 0.05f)) {
        problems.emplace_back("the list did not scroll when dragged");
    }
    // The leaf's centre in the last frame drawn is its green.
    const auto frame = engine.GetSystem<RenderSystem>().ReadFrame();
    const Vector2 leafPx = ScreenPoint(*hello.leaf);
    const Color c = frame ? frame->GetPixel(static_cast<int>(leafPx.x), static_cast<int>(leafPx.y)) : Color();
    if (std::fabs(c.r - kLeafGreen.r) > 0.05f || std::fabs(c.g - kLeafGreen.g) > 0.05f ||
        std::fabs(c.b - kLeafGreen.b) > 0.05f) {
        problems.emplace_back("the leaf is not in the frame drawn");
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: hello-canopy\n"
                "Runs a small Canopy scene headless for about a second of game time and checks\n"
                "that the tween, the button, the sound and the list all worked.\n");
            return 0;
        } else {
            std::fprintf(stderr, "hello-canopy: unknown option %s (try --help)\n", argv[i]);
            return 2;
        }
    }
    try {
        // Keep the sound manager's switch out of the user's own preferences.
        const auto prefs =
            std::filesystem::temp_directory_path() / ("hello-canopy-" + std::to_string(getpid()) + ".sqlite");
        PlayerPrefs::Open(prefs.string());
        // The mix is rendered here, frame by frame, so the check hears exactly what played.
        AudioDevice::Use(AudioOutput::Loopback);
        AudioDevice::Open();

        GameWindow window(WindowOptions{"hello-canopy", kWidth, kHeight, true, false});
        Engine engine;
        window.Attach(engine);
        engine.ResetScene("Hello");
        RegisterArt();
        Hello hello;
        Build(hello);
        const std::vector<std::string> problems = Session(engine, hello);
        PlayerPrefs::Close();
        std::filesystem::remove(prefs);
        AudioDevice::Close();
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "hello-canopy: %s\n", problem.c_str());
        }
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hello-canopy: %s\n", e.what());
        return 1;
    }
}
