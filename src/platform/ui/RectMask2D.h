#pragma once
// Clips the elements below it to its own rectangle (the RectTransform on the same object), as a
// scroll view's viewport does: parts outside are neither drawn nor hit by the pointer. Masks
// nest by intersection. The rectangle is taken axis-aligned in screen pixels (the bounds of its
// corners), so a rotated mask clips to its bounding box.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace canopy {

class RectMask2D final : public Component {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    // The clip rectangle in screen pixels; none without a RectTransform.
    [[nodiscard]] std::optional<Rect> screenRect() const;
};

}  // namespace canopy
