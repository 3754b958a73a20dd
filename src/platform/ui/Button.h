#pragma once
// A clickable element: a press that starts on it and is released over it calls onClick. While held
// its target graphic (the Graphic on the same object unless set) is tinted by pressedColor. The
// event system drives it; a non-interactable button takes no presses. A copied button tints the
// copy of a target inside the copied tree, and its click reaches the copies of listeners inside
// that tree; a target or listener outside it stays the same. A copy starts released, with its own
// target in the normal tint, even when the original was held down.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace canopy {

class Button final : public Component {
public:
    Button() = default;
    Button(const Button&) = default;

    MulticastDelegate<> onClick;
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Ref<Graphic> targetGraphic;

    [[nodiscard]] bool isPressed() const { return pressed_; }
    // Called by the event system.
    void SetPressed(bool pressed);
    void Click();

protected:
    void OnDisable() override { SetPressed(false); }
    void OnCloned(const CloneMap& map) override;

private:
    Graphic* Target() const;
    bool pressed_ = false;
};

}  // namespace canopy
