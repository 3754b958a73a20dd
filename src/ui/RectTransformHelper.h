#pragma once
// Named anchor and pivot presets for interface rectangles.
#include "platform/ui/RectTransform.h"

namespace canopy {

// Where SetAnchor puts a rectangle's anchors: a corner or an edge's middle (the tens give the row:
// top, middle, bottom; the ones the column: left, centre, right), a stretch along an edge or both
// ways; the one-axis values (h_*, v_*) and BottomStretch move the position and leave the anchors.
enum class AnchorPresets {
    h_left = 1,
    h_center = 2,
    h_right = 3,
    v_top = 10,
    v_mid = 20,
    v_bottom = 30,
    TopLeft = 11,
    TopCenter = 12,
    TopRight = 13,
    MiddleLeft = 21,
    MiddleCenter = 22,
    MiddleRight = 23,
    BottomLeft = 31,
    BottonCenter = 32,
    BottomRight = 33,
    BottomStretch = 34,
    VertStretchLeft = 35,
    VertStretchRight = 36,
    VertStretchCenter = 37,
    HorStretchTop = 38,
    HorStretchMiddle = 39,
    HorStretchBottom = 40,
    StretchAll = 41,
};

// Where SetPivot puts a rectangle's pivot, numbered as the anchor presets are.
enum class PivotPresets {
    TopLeft = 11,
    TopCenter = 12,
    TopRight = 13,
    MiddleLeft = 21,
    MiddleCenter = 22,
    MiddleRight = 23,
    BottomLeft = 31,
    BottomCenter = 32,
    BottomRight = 33,
};

class RectTransformHelper {
public:
    // Sets the anchored position to (offsetX, offsetY), then the preset's anchors; the one-axis
    // values (h_*, v_*) and BottomStretch set only the position.
    static void SetAnchor(RectTransform& source, AnchorPresets allign, float offsetX = 0, float offsetY = 0);
    static void SetPivot(RectTransform& source, PivotPresets preset);
};

}  // namespace canopy
