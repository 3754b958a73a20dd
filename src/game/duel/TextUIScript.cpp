/*
 * Turns a text template copy into a short-lived label that rises and destroys itself. The three
 * entry points differ in where they put it: a fixed start, a point struck in the world, or a
 * clamped spot for a miss. The last two convert the world point to canvas units first and fall
 * back to the fixed start when that fails. All of them end in Show, which writes the text,
 * reparents the copy and starts the rise, so alignment and colour are settled before it.
 */
#include "game/duel/TextUIScript.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace canopy {

GameObject* TextUIScript::Layer() {
    if (GameObject* layer = GameObject::Find(kLayerName)) {
        return layer;
    }
    return GameObject::Find(kCanvasName);
}

void TextUIScript::Init(const std::string& text) {
    Show(text, kStart);
}

// Leaves `at` unwritten when it returns false, so callers must not read it then. A scale factor of
// zero or less counts as failure because it divides below.
bool TextUIScript::CanvasPoint(Vector3 world, Vector3& at) {
    const Camera* camera = Camera::main();
    const GameObject* canvasObject = GameObject::Find(kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (camera == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0) {
        return false;
    }
    // Screen pixels from the bottom left to canvas units from the centre.
    const Vector3 pixel = camera->WorldToScreenPoint(world);
    // On a screen 1080 wide with scale 2, pixel x 810 gives (810 - 540) / 2 = 135 units right of
    // the centre.
    const float scale = canvas->scaleFactor();
    at = {(pixel.x - static_cast<float>(Screen::width()) / 2) / scale,
          (pixel.y - static_cast<float>(Screen::height()) / 2) / scale, 0};
    return true;
}

void TextUIScript::Centre() {
    // Centred on its place (the corner's points end where they are placed).
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        rect->SetPivot({0.5f, 0.5f});
    }
    // The `true` takes in inactive labels too, so the outline's copies stay lined up with the
    // face.
    for (Text* label : gameObject().GetComponentsInChildren<Text>(true)) {
        label->alignment = TextAnchor::MiddleCenter;
    }
}

void TextUIScript::InitAt(const std::string& text, Vector3 hit) {
    Vector3 at;
    // Tested before Centre, so the fallback at kStart keeps the template's own pivot and
    // alignment.
    if (!CanvasPoint(hit, at)) {
        Show(text, kStart);
        return;
    }
    Centre();
    Show(text, {at.x, at.y + kAboveHit, 0});
}

// The result starts at `screenTop` and can only go down, so a missing canvas, HUD or piece leaves
// the limit at the screen's top edge.
float TextUIScript::HudBottom(float screenTop) {
    // The lowest edge of the level bar and the score box, wherever the safe area put them.
    float bottom = screenTop;
    const GameObject* canvasObject = GameObject::Find(kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (canvas == nullptr || canvas->scaleFactor() <= 0) {
        return bottom;
    }
    const GameObject* hud = GameObject::Find(kHudName);
    if (hud == nullptr) {
        return bottom;
    }
    for (const char* name : kTopHud) {  // shown or not: the score box shows from the first kill
        const Transform* piece = hud->transform().Find(name);
        const RectTransform* rect =
            piece != nullptr ? piece->gameObject().GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        Vector3 c[4];
        rect->GetWorldCorners(c);
        const float pixel = std::min(c[0].y, c[3].y);
        // Corners are read as screen pixels: 1800 on a screen 1920 high with scale 2 gives (1800 -
        // 960) / 2 = 420.
        bottom = std::min(bottom, (pixel - static_cast<float>(Screen::height()) / 2) / canvas->scaleFactor());
    }
    return bottom;
}

void TextUIScript::InitMiss(Vector3 left) {
    Vector3 at;
    const GameObject* canvasObject = GameObject::Find(kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (!CanvasPoint(left, at) || canvas == nullptr) {
        Show(kMissText, kStart);
        return;
    }
    // The word's whole box stays on the screen, and all through its rise under the top HUD.
    const Vector2 size = canvas->size();
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    const Vector2 box = rect != nullptr ? rect->sizeDelta() : Vector2{};
    // On a 720 x 1280 canvas with a 200 x 60 box, hx is 360 - 100 - 12 = 248 and low is -640 + 30
    // + 12 = -598. The bounds by 0 keep the ranges valid when the box is larger than the screen.
    const float hx = std::max(size.x / 2 - box.x / 2 - kMissInset, 0.0f);
    const float low = std::min(-size.y / 2 + box.y / 2 + kMissInset, 0.0f);
    // kRise is taken off because the word climbs after it is placed. With the HUD's bottom at 500,
    // high is 500 - 12 - 50 - 30 = 408; the rise ends at 458 and the box's top at 488. The max
    // with low matters because std::clamp needs its lower bound not above its upper one.
    const float high = std::max(HudBottom(size.y / 2) - kMissInset - kRise - box.y / 2, low);
    at.x = std::clamp(at.x, -hx, hx);
    at.y = std::clamp(at.y, low, high);
    Centre();
    // Only the face takes the miss colour; the outline's copies keep theirs.
    if (const Transform* face = transform().Find("Face")) {
        if (auto* label = face->gameObject().GetComponent<Text>()) {
            label->SetColor(kMissColor);
        }
    }
    Show(kMissText, at);
}

void TextUIScript::Show(const std::string& text, Vector3 at) {
    GameObject& self = gameObject();
    self.SetActive(true);
    // The face and its outline's copies; a miss says so without a sign.
    const std::string shown = text == kMissText ? text : "+" + text;
    for (Text* label : self.GetComponentsInChildren<Text>(true)) {
        label->SetText(shown);
    }
    if (GameObject* layer = Layer()) {
        self.transform().SetParent(&layer->transform(), false);
    }
    // Set after the reparenting, since `at` is measured in the new parent's space. With no layer
    // at all the copy stays under its present parent.
    self.transform().SetLocalPosition(at);
    // The object may be destroyed before the tween ends, so the callback holds a handle and checks
    // it instead of keeping a raw pointer.
    const Ref<GameObject> handle(self);
    Tween::LocalMoveY(self.transform(), at.y + kRise, kSeconds).OnComplete([handle] {
        if (GameObject* o = handle.get()) {
            Object::Destroy(o);
        }
    });
}

}  // namespace canopy
