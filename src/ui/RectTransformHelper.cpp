/*
 * Translates named presets into the anchor and pivot coordinates of a rectangle. Both methods work
 * in fractions of a rectangle, with (0, 0) at the bottom left and (1, 1) at the top right. Each
 * picks its values in a switch and writes them only afterwards, so a preset without a case leaves
 * anchors or pivot as they were.
 */
#include "ui/RectTransformHelper.h"

namespace canopy {

void RectTransformHelper::SetAnchor(RectTransform& source, AnchorPresets allign, float offsetX,
                                    float offsetY) {
    // Stands before the switch because the default case returns early, and the position has to be
    // set for those presets too.
    source.SetAnchoredPosition({offsetX, offsetY});
    Vector2 min;
    Vector2 max;
    switch (allign) {
        case AnchorPresets::TopLeft:
            // For the nine point presets both anchors coincide, so the rectangle is tied to a
            // single point of its parent.
            min = max = {0, 1};
            break;
        case AnchorPresets::TopCenter:
            min = max = {0.5f, 1};
            break;
        case AnchorPresets::TopRight:
            min = max = {1, 1};
            break;
        case AnchorPresets::MiddleLeft:
            min = max = {0, 0.5f};
            break;
        case AnchorPresets::MiddleCenter:
            min = max = {0.5f, 0.5f};
            break;
        case AnchorPresets::MiddleRight:
            min = max = {1, 0.5f};
            break;
        case AnchorPresets::BottomLeft:
            min = max = {0, 0};
            break;
        case AnchorPresets::BottonCenter:
            min = max = {0.5f, 0};
            break;
        case AnchorPresets::BottomRight:
            min = max = {1, 0};
            break;
        case AnchorPresets::VertStretchLeft:
            // In the vertical stretches the anchors share x and span y from 0 to 1, the parent's
            // full height; here along its left edge.
            min = {0, 0};
            max = {0, 1};
            break;
        case AnchorPresets::VertStretchRight:
            min = {1, 0};
            max = {1, 1};
            break;
        case AnchorPresets::VertStretchCenter:
            min = {0.5f, 0};
            max = {0.5f, 1};
            break;
        case AnchorPresets::HorStretchTop:
            // The horizontal stretches are the reverse: a shared y, with x running from 0 to 1.
            min = {0, 1};
            max = {1, 1};
            break;
        case AnchorPresets::HorStretchMiddle:
            min = {0, 0.5f};
            max = {1, 0.5f};
            break;
        case AnchorPresets::HorStretchBottom:
            min = {0, 0};
            max = {1, 0};
            break;
        case AnchorPresets::StretchAll:
            // The anchors lie on opposite corners, so they span the parent on both axes.
            min = {0, 0};
            max = {1, 1};
            break;
        default:
            return;  // one-axis values and BottomStretch: the position only
    }
    source.SetAnchorMin(min);
    source.SetAnchorMax(max);
}

// Changes the pivot alone and, unlike SetAnchor, does not touch the position.
void RectTransformHelper::SetPivot(RectTransform& source, PivotPresets preset) {
    Vector2 p;
    switch (preset) {
        case PivotPresets::TopLeft:
            p = {0, 1};
            break;
        case PivotPresets::TopCenter:
            p = {0.5f, 1};
            break;
        case PivotPresets::TopRight:
            p = {1, 1};
            break;
        case PivotPresets::MiddleLeft:
            p = {0, 0.5f};
            break;
        case PivotPresets::MiddleCenter:
            p = {0.5f, 0.5f};
            break;
        case PivotPresets::MiddleRight:
            p = {1, 0.5f};
            break;
        case PivotPresets::BottomLeft:
            p = {0, 0};
            break;
        case PivotPresets::BottomCenter:
            p = {0.5f, 0};
            break;
        case PivotPresets::BottomRight:
            p = {1, 0};
            break;
        default:
            // Reached only by a number cast to the enum that matches none of its names.
            return;
    }
    source.SetPivot(p);
}

}  // namespace canopy
