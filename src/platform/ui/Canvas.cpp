#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

namespace canopy {

const Canvas::Links& Canvas::FindLinks() const {
    return links_.Get(gameObject(), [this] {
        Links l;
        l.scaler = GetComponent<CanvasScaler>();
        for (const GameObject* o = gameObject().parent(); o != nullptr && l.root; o = o->parent()) {
            l.root = o->GetComponent<Canvas>() == nullptr;
        }
        return l;
    });
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = links().scaler;
    return scaler ? scaler->ScaleFactor(Screen::width(), Screen::height()) : 1.0f;
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    return links().root;
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas()) {
        return;
    }
    const float s = scaleFactor();
    // A root canvas is meant to be a root object; under a plain parent the parent's transform adds
    // to this placement.
    // Placed every frame: values already in place are not written again, which would make every
    // world map below the canvas be worked out afresh.
    Transform& t = transform();
    const Vector3 position{static_cast<float>(Screen::width()) * 0.5f,
                           static_cast<float>(Screen::height()) * 0.5f, 0};
    if (!(t.localPosition() == position)) {
        t.SetLocalPosition(position);
    }
    if (!(t.localEulerAngles() == Vector3{})) {
        t.SetLocalEulerAngles({});
    }
    const Vector3 scale{s, s, 1};
    if (!(t.localScale() == scale)) {
        t.SetLocalScale(scale);
    }
}

void Canvas::Awake() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<UISystem>();
        engine->GetSystem<EventSystem>();
    }
    UpdatePlacement();
}

void Canvas::OnEnable() {
    if (Engine* engine = Engine::CurrentOrNull(); engine != nullptr && listedIn_ == nullptr) {
        listedIn_ = &engine->GetSystem<UISystem>();
        listedIn_->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (listedIn_ != nullptr) {
        listedIn_->RemoveCanvas(*this);
        listedIn_ = nullptr;
    }
}

void Canvas::OnDestroy() {
    OnDisable();
}

}  // namespace canopy
