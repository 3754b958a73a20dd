#pragma once
// A scroll view: a `content` rectangle moved inside a `viewport` (the ScrollRect's own rectangle
// when unset) by dragging, with inertia after a fling and clamping at the ends. The content must
// be a child of the viewport; its size is the list's extent (ScrollManage resizes it). Put a
// RectMask2D on the viewport to cut off what lies outside, and a graphic on it (an Image) so a
// press between cells still starts a drag.
//
// The event system drives the drag: a press over any element under the scroll view stops its
// motion; moving more than the drag threshold starts a drag (and cancels a button press that
// began it), which follows the pointer until release. Each frame's LateUpdate then lets the
// content coast and decelerate, and, with Elastic movement, springs it back inside the ends
// (while dragging past an end it moves less than the pointer); Clamped stops it at the ends;
// Unrestricted never holds it. Time is unscaled, as a paused game still scrolls its menus.
//
// A copy works its own content and viewport where they were copied with it, reports its moves to
// the copies of listeners inside the copied tree (and to listeners outside it), and starts at rest:
// no drag and no speed of the original's carry over.
//
// Normalised positions: horizontal 0 shows the content's left end, 1 its right end; vertical 0
// its bottom, 1 its top. Content no larger than the view reads 0 (1 when pushed past the far end).
#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

class ScrollRect final : public Behaviour {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed kept after one second
    // Raised with the normalised position whenever the content moved this frame.
    MulticastDelegate<Vector2> onValueChanged;

    // Content speed in viewport units per second.
    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    [[nodiscard]] float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    [[nodiscard]] float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

    // The pointer path, in screen pixels; the event system calls these.
    void OnInitializePotentialDrag();
    void OnBeginDrag(Vector2 screen);
    void OnDrag(Vector2 screen);
    void OnEndDrag(Vector2 screen);

    void LateUpdate() override;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    struct Bounds {
        Vector2 min, max;
        [[nodiscard]] Vector2 size() const { return max - min; }
    };
    [[nodiscard]] RectTransform* ViewRect() const;
    [[nodiscard]] Bounds ViewBounds() const;
    // The content's bounds in the viewport's space, grown to the view's size where it is smaller
    // (placed by the content's pivot), so small content counts as filling the view.
    [[nodiscard]] Bounds ContentBounds() const;
    // How far the content must move to come back inside, after moving it by `delta`.
    [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
    [[nodiscard]] float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    [[nodiscard]] bool LocalPoint(Vector2 screen, Vector2& local) const;
    void SetContentAnchoredPosition(Vector2 p);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace canopy
