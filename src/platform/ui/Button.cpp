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
    targetGraphic = map.Remap(targetGraphic);
    map.RemapListeners(onClick);
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace canopy
