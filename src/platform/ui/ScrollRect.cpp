/*
 * Moves a content rectangle within a view by dragging, gliding, springing back or setting a
 * normalised position. Both rectangles are measured in the view's local space, and CalculateOffset
 * turns those bounds into the correction that brings the content back to the view's edges.
 * OnBeginDrag stores the starting points that OnDrag works from. During a drag LateUpdate measures
 * velocity_ from the content's movement; once the drag ends it spends that velocity on the glide
 * or spring. LateUpdate also raises onValueChanged, whatever moved the content.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {
namespace {

// A critically damped spring towards `target` (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of e^-x, which stays between 0 and 1 for any positive step, so a
    // long frame can't make the spring blow up.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((target - current > 0) == (output > target)) {
        output = target;
        // Divides by dt, so callers must pass a step above zero; LateUpdate returns early
        // otherwise.
        speed = (output - target) / dt;
    }
    return output;
}

// Gives the visible part of an overstretch, with its sign; it approaches viewSize but never
// reaches it. For 100 past the edge of a view of 200, s is 1.275 and the result about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    const float s = std::fabs(overStretching) * 0.55f / viewSize + 1.0f;
    return (1.0f - 1.0f / s) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return {};
    }
    const Rect r = view->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* view = ViewRect();
    if (c == nullptr || view == nullptr) {
        return {};
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out so that the first corner replaces both ends.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& w : corners) {
        const Vector3 p = view->transform().InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    const Bounds v = ViewBounds();
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is padded to the view's size, shared out by its pivot.
        // With a view 100 high, content 60 high and pivot y 1, all 40 go below, so the content
        // rests at the top.
        const float excess = Axis(v.size(), axis) - Axis(b.size(), axis);
        if (excess > 0) {
            SetAxis(b.min, axis, Axis(b.min, axis) - excess * Axis(pivot, axis));
            SetAxis(b.max, axis, Axis(b.max, axis) + excess * (1 - Axis(pivot, axis)));
        }
    }
    return b;
}

// Returns what must still be added once the content has moved by `delta`; zero means no
// correction. Locked axes stay zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds v = ViewBounds();
    Bounds b = ContentBounds();
    b.min += delta;
    b.max += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) {
            continue;
        }
        // Bottom/left end inside the view: pull back down/left; far end inside: push up/right.
        if (Axis(b.min, axis) > Axis(v.min, axis)) {
            // Padded bounds are at least as large as the view, so at most one end can lie inside
            // it and the else-if is enough. A view from -100 and content from -80 give an offset
            // of -20.
            SetAxis(offset, axis, Axis(v.min, axis) - Axis(b.min, axis));
        } else if (Axis(b.max, axis) < Axis(v.max, axis)) {
            SetAxis(offset, axis, Axis(v.max, axis) - Axis(b.max, axis));
        }
    }
    return offset;
}

// 0 shows the left or bottom end, 1 the right or top. With a view from -100 to 100 and content
// from -250 to 250, room is 300 and the result 150 / 300 = 0.5. Without room to scroll the answer
// is just 0 or 1, which also avoids dividing by zero.
float ScrollRect::NormalizedPosition(int axis) const {
    const Bounds v = ViewBounds();
    const Bounds b = ContentBounds();
    const float room = Axis(b.size(), axis) - Axis(v.size(), axis);
    if (room <= 0.0001f) {
        return Axis(v.min, axis) > Axis(b.min, axis) + 0.0001f ? 1.0f : 0.0f;
    }
    return (Axis(v.min, axis) - Axis(b.min, axis)) / room;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    const Bounds v = ViewBounds();
    const Bounds b = ContentBounds();
    const float room = Axis(b.size(), axis) - Axis(v.size(), axis);
    // NormalizedPosition solved for the content's lower edge. `value` isn't clamped, so one
    // outside 0..1 places the content past its end.
    const float wantedMin = Axis(v.min, axis) - value * room;
    const float move = wantedMin - Axis(b.min, axis);
    if (std::fabs(move) < 0.001f) {
        return;
    }
    Vector2 p = c->anchoredPosition();
    SetAxis(p, axis, Axis(p, axis) + move);
    c->SetAnchoredPosition(p);
    // Stops a glide on this axis from carrying the content away from the place just set.
    SetAxis(velocity_, axis, 0);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(0, p.x);
    SetNormalizedPosition(1, p.y);
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return false;
    }
    const Vector3 p = view->transform().InverseTransformPoint({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) {
        p.x = now.x;
    }
    if (!vertical) {
        p.y = now.y;
    }
    if (p != now) {
        c->SetAnchoredPosition(p);
    }
}

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
    map.RemapListeners(onValueChanged);
    // The event system drives the original's drag; the copy would never see it end.
    dragging_ = false;
    velocity_ = {};
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag() {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(Vector2 screen) {
    RectTransform* c = content.get();
    // The pointer is kept in the view's space, which stays put while the content moves under it.
    if (c == nullptr || !isActiveAndEnabled() || !LocalPoint(screen, pointerStart_)) {
        return;
    }
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(Vector2 screen) {
    RectTransform* c = content.get();
    Vector2 local;
    if (!dragging_ || c == nullptr || !LocalPoint(screen, local)) {
        return;
    }
    // Worked out from the drag's start rather than added up per event, so a pointer that returns
    // to its start brings the content back exactly.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The bounds are measured where the content is now, so the offset needs the move from there,
    // not from the start.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 view = ViewBounds().size();
        if (offset.x != 0) {
            // Adding the offset put the content at the edge; taking away the damped stretch, which
            // has the same sign, lets it hang past by that much. Clamped movement stops at the
            // edge.
            position.x -= RubberDelta(offset.x, view.x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(Vector2 screen) {
    (void)screen;
    // velocity_ is left as measured, for LateUpdate to glide on.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0) {
        return;
    }
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis is handled alone: one past its end springs back while the other may still
            // glide.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float speed = Axis(velocity_, axis);
                const float p = Axis(position, axis);
                SetAxis(position, axis, SmoothDamp(p, p + Axis(offset, axis), speed, elasticity, dt));
                if (std::fabs(speed) < 1) {
                    speed = 0;
                }
                SetAxis(velocity_, axis, speed);
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.1, a speed of 1000 falls to 100. Speeds below 1 snap to zero so the
                // glide ends.
                float speed = Axis(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) {
                    speed = 0;
                }
                SetAxis(velocity_, axis, speed);
                SetAxis(position, axis, Axis(position, axis) + speed * dt);
            } else {
                SetAxis(velocity_, axis, 0);
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have run past an end in this step, so the new position is corrected
            // before it is written.
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && hasPrev_) {
        const Vector2 measured = (now - prevPosition_) / dt;
        // Blends towards the measured speed so that one uneven frame doesn't decide the throw: a
        // dt of 0.02 takes a fifth of the difference, and 0.1 or longer takes all of it.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    if (!hasPrev_ || now != prevPosition_) {
        // The first pass only records the position; there is no earlier one to have moved from, so
        // listeners aren't called.
        const bool moved = hasPrev_;
        prevPosition_ = now;
        hasPrev_ = true;
        if (moved) {
            onValueChanged.Invoke(normalizedPosition());
        }
    }
}

}  // namespace canopy
