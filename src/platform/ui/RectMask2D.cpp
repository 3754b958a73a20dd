#include "platform/ui/RectMask2D.h"

#include <algorithm>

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
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace canopy
