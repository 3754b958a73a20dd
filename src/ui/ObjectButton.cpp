/*
 * Turns pointer notifications into picture changes, an optional scale and callbacks. Pictures all
 * go through Show, which skips an empty path or a missing renderer; the callbacks run last, after
 * the button's look has been updated.
 */
#include "ui/ObjectButton.h"

#include "objects/SpriteHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

namespace canopy {

void ObjectButton::Awake() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<ColliderPointerEvents>();
    }
}

void ObjectButton::Start() {
    if (spr == nullptr) {
        spr = GetComponent<SpriteRenderer>();
    }
}

void ObjectButton::Show(const std::string& path) {
    if (SpriteRenderer* renderer = spr.get(); renderer != nullptr && !path.empty()) {
        SpriteHelper::ChangeTextrue(path, renderer);
    }
}

// Collider and picture change together; turning the button on again shows normalPath. An object
// without a collider still changes its picture.
void ObjectButton::SetClickEnable(bool v) {
    if (auto* box = GetComponent<BoxCollider2D>()) {
        box->SetEnabled(v);
    }
    SetGray(!v);
}

void ObjectButton::SetGray(bool IsGray) {
    // Looked up here as well as in Start, because this can be called before Start has run.
    if (spr == nullptr) {
        spr = GetComponent<SpriteRenderer>();
    }
    Show(IsGray ? GrayPath : normalPath);
}

void ObjectButton::OnMouseDown() {
    Show(clickDownPath);
    if (IsScaleType) {
        transform().SetLocalScale({scaleRate, scaleRate, 1});
    }
    if (mouseDownCall) {
        mouseDownCall();
    }
}

void ObjectButton::OnMouseUp() {
    Show(normalPath);
    if (IsScaleType) {
        // The release sets the scale to 1 and not to a remembered value, so the button's resting
        // scale is 1.
        transform().SetLocalScale({1, 1, 1});
    }
    if (mouseUpCall) {
        mouseUpCall();
    }
}

void ObjectButton::OnMouseUpAsButton() {
    OnMouseUp();
    if (clickcall) {
        clickcall();
    }
}

}  // namespace canopy
