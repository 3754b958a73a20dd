#pragma once
// Scales a canvas with the screen: the layout is authored for `referenceResolution` (the 720 x 1280
// design screen) and the scale follows the screen's width (match 0), its height (match 1), or a
// blend between them, taken on a logarithmic scale so a blend of 0.5 treats "twice as wide" and
// "half as tall" alike.
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace canopy {

class CanvasScaler final : public Component {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;  // 0 width .. 1 height

    // Canvas units to screen pixels for a screen of `width` x `height` pixels.
    [[nodiscard]] float ScaleFactor(int width, int height) const;
};

}  // namespace canopy
