/*
 * Stretches a rectangle over its parent and pulls the edges in by the screen's safe insets in
 * canvas units, doing the work again only when the insets or the scale differ from those last
 * applied.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

void SafeArea::Apply() {
    const auto find = [this] {
        return Found{gameObject().GetComponent<RectTransform>(), gameObject().GetComponentInParent<Canvas>()};
    };
    RectTransform* rect = found_.Get(gameObject(), find).rect;
    if (rect == nullptr) {
        rect = &gameObject().AddComponent<RectTransform>();
    }
    const Canvas* canvas = found_.Get(gameObject(), find).canvas;
    const float scale = canvas != nullptr && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const ScreenInsets in = Screen::safeInsets();
    if (applied_ && in == appliedInsets_ && scale == appliedScale_) {
        return;  // unchanged: the layout keeps what it has
    }
    applied_ = true;
    appliedInsets_ = in;
    appliedScale_ = scale;
    const float left = in.left / scale;
    const float right = in.right / scale;
    const float top = in.top / scale;
    const float bottom = in.bottom / scale;
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // With the anchors on the parent's corners, sizeDelta is the size beyond the parent's, hence
    // negative here. Insets of left 40 and right 0 at scale 2 make it 20 narrower and move its
    // centre 10 to the right.
    rect->SetSizeDelta({-(left + right), -(top + bottom)});
    rect->SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

}  // namespace canopy
