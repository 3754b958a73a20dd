/*
 * Builds the opening scene in code and gets its logo decoded early. ReadAhead leaves a pending
 * load in a shared future; Build collects it, lays out the backdrop, mark and title, then adds the
 * component that is told which scene comes next. Without ReadAhead, Build still works, getting the
 * image through ArtSprite alone.
 */
#include "content/SplashScene.h"

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "content/ArtSprite.h"
#include "content/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunAhead.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/load/LogoSplash.h"

namespace canopy {

namespace {

constexpr std::string_view kLogoImage = "Image/splash/logo";

std::future<std::shared_ptr<Texture2D>>& LogoAhead() {
    // process-lifetime: the one logo load started ahead at program start, taken by its first use
    static std::future<std::shared_ptr<Texture2D>> ahead;
    return ahead;
}

}  // namespace

void SplashScene::Register(Engine& engine) {
    engine.RegisterScene(std::string(kName), &SplashScene::Build);
}

// Does nothing while a load is pending or the texture is cached, so repeated calls decode once.
// The future has no lock: call this and Build from the same thread.
void SplashScene::ReadAhead() {
    if (LogoAhead().valid() || Texture2D::Cached(kLogoImage)) {
        return;
    }
    if (auto file = Resources::FindFile(kLogoImage)) {
        // The closure keeps its own copy of the path, since `file` is gone before the worker may
        // run.
        LogoAhead() = RunAhead([file = *file] { return Texture2D::LoadFile(file); });
    }
}

void SplashScene::Build(Scene& scene) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {720, 1280};
    // Halfway between width and height, so the mark keeps to the screen upright and on its side.
    scaler.matchWidthOrHeight = 0.5f;

    GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
    auto& backdrop = panel.AddComponent<RectTransform>();
    // Anchors on opposite corners with no extra size make the panel follow the canvas at any
    // shape.
    backdrop.SetAnchorMin({0, 0});
    backdrop.SetAnchorMax({1, 1});
    backdrop.SetSizeDelta({0, 0});
    auto& shade = panel.AddComponent<Image>();
    shade.SetColor(Color::FromBytes(16, 36, 26));
    shade.raycastTarget = false;

    GameObject& logo = scene.CreateGameObject(LogoSplash::kLogo, &panel.transform());
    auto& logoRect = logo.AddComponent<RectTransform>();
    logoRect.SetSizeDelta({360, 360});
    logoRect.SetAnchoredPosition({0, 80});
    auto& mark = logo.AddComponent<Image>();
    // get() waits for the worker if it is still decoding, and leaves the future invalid, so a
    // later Build skips this step. Adopting has to come before the sprite is asked for below.
    if (LogoAhead().valid()) {
        Texture2D::Adopt(kLogoImage, LogoAhead().get());  // a file that did not decode is reported below
    }
    mark.SetSprite(ArtSprite::Get(kLogoImage));
    mark.raycastTarget = false;
    GameObject& title = scene.CreateGameObject("Title", &logo.transform());
    auto& titleRect = title.AddComponent<RectTransform>();
    titleRect.SetSizeDelta({600, 90});
    // Measured from the mark, which reaches 180 down from its centre; the title's top edge is at
    // -250 + 45 = -205, leaving a gap of 25.
    titleRect.SetAnchoredPosition({0, -250});
    auto& name = title.AddComponent<Text>();
    name.SetText("CANOPY DUEL");
    name.fontSize = 64;
    name.alignment = TextAnchor::MiddleCenter;
    name.SetColor(Color::FromBytes(255, 214, 74));
    name.raycastTarget = false;
    // The title is a child of the mark, so this one call hides both.
    logo.SetActive(false);

    GameObject& splash = scene.CreateGameObject("LogoSplash");
    splash.AddComponent<LogoSplash>().SceneName = std::string(GameScene::kName);
}

}  // namespace canopy
