/*
 * Looks the scroll view up once at start, then polls it every frame; while there is none, MoveRate
 * keeps its last value.
 */
#include "ui/ScrollViewRateShow.h"

#include "platform/core/GameObject.h"

namespace canopy {

void ScrollViewRateShow::Start() {
    scrollView = gameObject().GetComponentInChildren<ScrollRect>();
}

void ScrollViewRateShow::Update() {
    if (ScrollRect* view = scrollView.get()) {
        const float now = view->horizontalNormalizedPosition();
        if (now != MoveRate) {
            MoveRate = now;
        }
    }
}

}  // namespace canopy
