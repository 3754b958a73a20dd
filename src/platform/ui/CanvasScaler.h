#pragma once
// Scales a canvas with the screen: the layout is authored for `referenceResolution` (the 720 x 1280
// design screen). screenMatchMode says how a screen of another shape is met:
// - MatchWidthOrHeight: the scale follows the screen's width (match 0), its height (match 1), or a
//   blend between them, taken on a logarithmic scale so a blend of 0.5 treats "twice as wide" and
//   "half as tall" alike;
// - Expand: the smaller of the two ratios, so the whole reference area stays on screen;
// - Shrink: the larger, so the canvas is never bigger than the screen in either direction.
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace canopy {

class CanvasScaler final : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width .. 1 height

    // Canvas units to screen pixels for a screen of `width` x `height` pixels.
    [[nodiscard]] float ScaleFactor(int width, int height) const;

private:
    // The last answer with what it was worked out from: the layout asks many times a frame, with
    // the same screen and settings nearly always.
    struct Answer {
        int width = 0;
        int height = 0;
        Vector2 referenceResolution;
        ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0;
        float scale = 0;
        bool valid = false;
    };
    [[nodiscard]] float WorkOut(int width, int height) const;
    mutable Answer last_;
};

}  // namespace canopy
