#include "platform/ui/Button.h"
#include "platform/core/GameObject.h"

namespace canopy {

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) {
        return g;
    }
    return GetComponent<Graphic>();
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    if (Graphic* g = Target()) {
        g->SetTint(pressed ? pressedColor : normalColor);
    }
}

void Button::OnCloned(const CloneMap& map) {
    const Ref<Graphic> remapped = map.Remap(targetGraphic);
    // No target, or a target that was copied with the button: the tint shown is the copy's own.
    const bool ownTarget = targetGraphic == nullptr || remapped.get() != targetGraphic.get();
    targetGraphic = remapped;
    map.RemapListeners(onClick);
    // A copy starts released: no press of the event system's is on it. A target outside the
    // copied tree keeps its tint, which belongs to the original's press.
    if (pressed_) {
        pressed_ = false;
        if (Graphic* g = ownTarget ? Target() : nullptr) {
            g->SetTint(normalColor);
        }
    }
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace canopy
