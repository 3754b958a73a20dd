#include "game/duel/TextUIScript.h"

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

void TextUIScript::InitAt(const std::string& text, Vector3 hit) {
    const Camera* camera = Camera::main();
    const GameObject* canvasObject = GameObject::Find(kCanvasName);
    const Canvas* canvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (camera == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0) {
        Show(text, kStart);
        return;
    }
    // Screen pixels from the bottom left to canvas units from the centre.
    const Vector3 pixel = camera->WorldToScreenPoint(hit);
    const float scale = canvas->scaleFactor();
    const float x = (pixel.x - static_cast<float>(Screen::width()) / 2) / scale;
    const float y = (pixel.y - static_cast<float>(Screen::height()) / 2) / scale + kAboveHit;
    // Centred over the hit (the corner's points end where they are placed).
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        rect->SetPivot({0.5f, 0.5f});
    }
    for (Text* label : gameObject().GetComponentsInChildren<Text>(true)) {
        label->alignment = TextAnchor::MiddleCenter;
    }
    Show(text, {x, y, 0});
}

void TextUIScript::Show(const std::string& text, Vector3 at) {
    GameObject& self = gameObject();
    self.SetActive(true);
    // The face and its outline's copies.
    for (Text* label : self.GetComponentsInChildren<Text>(true)) {
        label->SetText("+" + text);
    }
    if (GameObject* layer = Layer()) {
        self.transform().SetParent(&layer->transform(), false);
    }
    self.transform().SetLocalPosition(at);
    const Ref<GameObject> handle(self);
    Tween::LocalMoveY(self.transform(), at.y + kRise, kSeconds).OnComplete([handle] {
        if (GameObject* o = handle.get()) {
            Object::Destroy(o);
        }
    });
}

}  // namespace canopy
