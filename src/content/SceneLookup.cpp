/*
 * Collects the game scene's objects by name in one pass, and turns an element into the point where
 * a press on it lands. The paths must match the names the scene builder gives: after a rename
 * there, the matching reference simply comes back none. The result is what one call found, so a
 * caller runs Find again once the scene has been rebuilt.
 */
#include "content/SceneLookup.h"

#include "game/duel/GameManageScript.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

namespace {

// A missing root and a path that leads nowhere both give an empty reference, so Find needs no
// check of the canvas.
Ref<GameObject> Below(const GameObject* root, const char* path) {
    if (root == nullptr) {
        return nullptr;
    }
    Transform* t = root->transform().Find(path);
    return t != nullptr ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}

}  // namespace

SceneLookup SceneLookup::Find() {
    SceneLookup found;
    if (GameObject* view = GameObject::Find("GameView")) {
        found.game = view->GetComponent<GameManageScript>();
    }
    if (GameObject* camera = GameObject::Find("Main Camera")) {
        found.camera = camera->GetComponent<Camera>();
    }
    const GameObject* canvas = GameObject::Find("Canvas");
    found.mainView = Below(canvas, "MainView");
    found.settleView = Below(canvas, "SettleView");
    found.playButton = Below(canvas, "MainView/PlayBtn");
    found.mainButton = Below(canvas, "SettleView/MainBtn");
    found.backButton = Below(canvas, "SafeHud/BackBtnUI");
    found.retryButton = Below(canvas, "SettleView/RetryBtn");
    found.pauseButton = Below(canvas, "SafeHud/PauseBtnUI");
    found.pauseView = Below(canvas, "PauseView");
    found.watchButton = Below(canvas, "SettleView/WatchBtn");
    found.watchBestButton = Below(canvas, "MainView/WatchBestBtn");
    return found;
}

Vector2 SceneLookup::ScreenCentreOf(const GameObject& element) {
    const auto* rect = element.GetComponent<RectTransform>();
    if (rect == nullptr) {
        const Vector3 p = element.transform().position();
        return {p.x, p.y};
    }
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre wherever the pivot sits:
    // (100, 200) and (300, 260) give (200, 230).
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace canopy
