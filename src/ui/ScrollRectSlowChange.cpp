/*
 * Moves the view by a fixed share of the remaining gap, so the glide starts fast and slows down:
 * from 0 to 1 the first steps give 0.05 and 0.0975.
 */
#include "ui/ScrollRectSlowChange.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace canopy {

void ScrollRectSlowChange::Start() {
    rect = gameObject().GetComponentInChildren<ScrollRect>();
}

void ScrollRectSlowChange::FixedUpdate() {
    if (IsDestroyPending()) {
        return;
    }
    ScrollRect* view = rect.get();
    if (view == nullptr) {
        Object::Destroy(this);
        return;
    }
    const float now = view->horizontalNormalizedPosition();
    // The gap only shrinks to 95 % per step, so this snap is what ends the glide; a gap of 1 needs
    // 95 moves to get below 0.008.
    if (std::fabs(now - targetToChange) < 0.008f) {
        view->SetHorizontalNormalizedPosition(targetToChange);
        Object::Destroy(this);
        return;
    }
    view->SetHorizontalNormalizedPosition(now + (targetToChange - now) * 0.05f);
}

}  // namespace canopy
