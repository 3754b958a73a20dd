#pragma once
// Pointer events for the user interface. At the start of each frame, right after input is latched,
// a press of the primary pointer (mouse button 0 or the first touch) on a button presses it, and
// the release calls its onClick when it is still over the same button.
//
// Drags: a press over an element inside a ScrollRect stops that scroll view; when the held pointer
// then moves more than pixelDragThreshold from where it went down, the scroll view starts a drag
// that follows the pointer until release, and the button press that began it is cancelled (no
// click), so flicking a list never presses the cell it started on.
//
// Hit tests find the topmost (last drawn) enabled graphic with raycastTarget whose rectangle holds
// the point. A button smaller than a fingertip takes presses over at least kMinTouchPoints x
// kMinTouchPoints points (Screen::pixelsPerPoint) about its centre, its art unchanged: when no
// element holds the point itself, the nearest button whose grown area holds it is hit. World input
// code asks IsPointerOverGameObject() and ignores presses the interface took, so a press on a
// button never also shoots an arrow.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace canopy {

class Button;
class GameObject;
class Graphic;
class ScrollRect;

class EventSystem final : public EngineSystem {
public:
    EventSystem();

    // The smallest area a button takes presses over, in points each way (a fingertip's).
    static constexpr float kMinTouchPoints = 44;

    // The engine's event system (made on first use).
    [[nodiscard]] static EventSystem& current();

    // True when the pointer (the first touch when there are touches, else the mouse) is over a
    // user-interface element.
    [[nodiscard]] bool IsPointerOverGameObject() const;
    // The same for the touch with this finger id (false when there is no such touch).
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const;
    // The topmost hit element at a screen point (pixels, bottom-left origin), or nullptr.
    [[nodiscard]] Graphic* Raycast(Vector2 screenPoint) const;

    void BeginFrame();
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        (void)deltaTime;
        BeginFrame();
    }

    // Pixels the pointer moves before a press becomes a drag.
    float pixelDragThreshold = 10;

private:
    void UpdateDrag(Vector2 at);
    void EndDrag(Vector2 at);

    Ref<Button> pressed_;
    Ref<ScrollRect> dragTarget_;
    Vector2 pressPosition_;
    bool dragging_ = false;
};

}  // namespace canopy
