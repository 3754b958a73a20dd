#pragma once
// Pointer events for the user interface. At the start of each frame, right after input is latched,
// a press of the primary pointer (mouse button 0 or the first touch) on a button presses it, and
// the release calls its onClick when it is still over the same button.
//
// Hit tests find the topmost (last drawn) enabled graphic with raycastTarget whose rectangle holds
// the point. World input code asks IsPointerOverGameObject() and ignores presses the interface
// took, so a press on a button never also shoots an arrow.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace canopy {

class Button;
class GameObject;
class Graphic;

class EventSystem final : public EngineSystem {
public:
    EventSystem();

    // The engine's event system (made on first use).
    [[nodiscard]] static EventSystem& current();

    // True when the pointer (the first touch when there are touches, else the mouse) is over a
    // user-interface element.
    [[nodiscard]] bool IsPointerOverGameObject() const;
    // The same for the touch with this finger id (false when there is no such touch).
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const;
    // The topmost hit element at a screen point (pixels, bottom-left origin), or nullptr.
    [[nodiscard]] Graphic* Raycast(Vector2 screenPoint) const;

    void BeginFrame() override;

private:
    Ref<Button> pressed_;
};

}  // namespace canopy
