/*
 * Yields a mask's clip area as the axis-aligned bounds of its RectTransform's four world corners,
 * recomputed on each call.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

std::optional<Rect> RectMask2D::screenRect() const {
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) {
        return std::nullopt;
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::Bounding(c);
}

}  // namespace canopy
