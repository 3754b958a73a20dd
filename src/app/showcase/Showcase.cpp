// Renders the renderer's test scene headless (offscreen GL ES on the software rasteriser) and
// writes it as a PNG: sprites on several layers, mirrored sprites, a particle burst, a half-filled
// bar and two texts.
//
//   canopy-showcase [output.png] [width height]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace canopy;

namespace {

// Makes a new object named after the sprite and returns its renderer, so a caller can go on to
// change it, as the enemy's tint does. The scale applies to x and y alone, and mirroring goes
// through the renderer's flip, not a negative scale.
SpriteRenderer& Place(const SpriteAtlas& atlas, const char* sprite, Vector3 at, const char* layer,
                      int order = 0, bool flip = false, float scale = 1) {
    GameObject& go = GameObject::Create(sprite);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1});
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSprite(atlas.GetSprite(sprite));
    // Without this check a name the atlas lacks would leave a gap in the picture; the exception
    // instead reaches main, which prints the name and returns 1.
    if (!sr.sprite()) {
        throw std::runtime_error(std::string("the showcase atlas has no sprite ") + sprite);
    }
    sr.SetSortingLayerName(layer);
    sr.SetSortingOrder(order);
    sr.SetFlipX(flip);
    return sr;
}

// The object hangs under the given canvas transform and takes its text as its name. Each label
// gets the same 300 by 120 box with the text centred in it, so the position places the middle of
// the text area whatever the font size.
Text& Label(Transform& canvas, const char* text, Vector2 at, int size, Color color) {
    GameObject& go = GameObject::Create(text, &canvas);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta({300, 120});
    rt.SetAnchoredPosition(at);
    auto& t = go.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = size;
    t.SetColor(color);
    t.alignment = TextAnchor::MiddleCenter;
    return t;
}

// Fills the current scene, so main resets the scene first. World objects are placed in small world
// units around the origin, while the bar and labels sit under the canvas with offsets in the
// hundreds.
void BuildScene() {
    GameObject& cameraObject = GameObject::Create(Camera::kMainCameraName);
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetBackgroundColor(Color::FromBytes(196, 226, 214));

    const auto atlas = SpriteAtlas::Load("Showcase");
    if (!atlas) {
        throw std::runtime_error("the Showcase atlas is missing: build the canopy_assets target");
    }
    Place(*atlas, "hill", {0, -6.4f, 0}, "Background");
    // Trunk and canopy share a layer, so the order number decides between them: the canopy at 1 is
    // drawn over the trunk at 0. The second tree repeats the pair mirrored and at 0.8 of the size.
    Place(*atlas, "trunk", {-2.2f, -4.6f, 0}, "TreeTrunkGrass", 0);
    Place(*atlas, "canopy", {-2.2f, -0.6f, 0}, "TreeTrunkGrass", 1);
    Place(*atlas, "trunk", {2.4f, -4.2f, 0}, "TreeTrunkGrass", 0, true, 0.8f);
    Place(*atlas, "canopy", {2.4f, -1.3f, 0}, "TreeTrunkGrass", 1, true, 0.8f);
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        Place(*atlas, "grass", {x, -4.9f, 0}, "Default");
    }
    // Hero facing right, enemy mirrored facing left; an arrow between them over everything.
    Place(*atlas, "archer", {-1.4f, -4.8f, 0}, "Character", 0, false, 1.5f);
    // The enemy is the hero's sprite, flipped and tinted through the renderer that Place returns.
    Place(*atlas, "archer", {1.6f, -4.6f, 0}, "Character", 0, true, 1.5f)
        .SetColor(Color::FromBytes(255, 225, 200));
    Place(*atlas, "arrow", {0.1f, -3.4f, 0}, "Character", 1, false, 1.2f);

    GameObject& burst = GameObject::Create("HitBurst");
    burst.transform().SetPosition({1.6f, -3.2f, 0});
    auto& ps = burst.AddComponent<ParticleSystem>();
    ps.startSpeed = MinMax(1.5f, 3.5f);
    ps.shapeAngle = 70;
    ps.startSize = MinMax(0.12f, 0.3f);
    // The shortest lifetime must outlast the frames main runs before reading the picture: 12
    // frames of 1/60 s are 0.2 s, well under 0.6 s, so no particle has expired by then.
    ps.startLifetime = MinMax(0.6f, 1.0f);
    ps.startColor = Color::FromBytes(214, 40, 40);
    ps.gravityModifier = 0.4f;
    ps.bursts = {{0, 60}};
    ps.colorOverLifetime = Gradient(Color::white(), Color(1, 0.8f, 0.4f, 0.2f));
    burst.AddComponent<ParticleSystemRenderer>().SetSortingLayerName("Effect");

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    GameObject& barObject = GameObject::Create("LevelBar", &canvasObject.transform());
    auto& barRect = barObject.AddComponent<RectTransform>();
    barRect.SetSizeDelta({440, 40});
    barRect.SetAnchoredPosition({0, 540});
    auto& bar = barObject.AddComponent<Image>();
    bar.SetSprite(Sprite::Load("Image/ui/jindu"));
    bar.SetColor(Color::FromBytes(120, 200, 90));
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.5f);
    Label(canvasObject.transform(), "+8", {150, 120}, 72, Color::FromBytes(255, 244, 214));
    Label(canvasObject.transform(), "x3", {-230, 480}, 56, Color::FromBytes(92, 58, 30));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "showcase.png";
    // A size counts only when both numbers are given: "out.png 400" makes argc 3, and the picture
    // stays 720 by 1280.
    const int width = argc > 3 ? std::atoi(argv[2]) : 720;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1280;
    try {
        // Declared before the engine, so the window is destroyed after it, and attached before the
        // scene is built and run.
        GameWindow window(WindowOptions{"Canopy Duel showcase", width, height, true, false});
        Engine engine;
        window.Attach(engine);
        engine.ResetScene("Showcase");
        BuildScene();
        // A few frames so the burst spreads.
        engine.Run(12, 1.0f / 60.0f);
        const auto frame = engine.GetSystem<RenderSystem>().ReadFrame();
        // An empty frame is tested first, so WritePng is called only on a real one; either failure
        // prints the same message and returns 1.
        if (!frame || !frame->WritePng(out)) {
            std::fprintf(stderr, "showcase: could not write %s\n", out.c_str());
            return 1;
        }
        const auto& stats = engine.GetSystem<RenderSystem>().lastFrame();
        std::printf("showcase: wrote %s (%dx%d, %s): %zu quads in %d draw calls\n", out.c_str(),
                    frame->width(), frame->height(), window.renderer().c_str(), stats.quads, stats.drawCalls);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
}
