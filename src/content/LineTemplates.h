#pragma once
// "Prefab/Line", the hero's aim preview: LineScript on the root and a row of dots as its children.
//
// The preview lays dot i at pos + v t + (0, Gravity t^2) while the arrow's steps fall by about
// Gravity_arrow t^2 / 2, so the line carries half the arrow's gravity: the dots then sit on the path
// the arrow flies (within Gravity_arrow * step * t / 2, under 0.05 units over the dots shown).
#include <string_view>

#include "content/ArrowTemplates.h"

namespace canopy {

class LineTemplates {
public:
    static constexpr std::string_view kLine = "Prefab/Line";
    static constexpr float kGravity = ArrowTemplates::kGravity / 2;
    // One physics step apart, the last 0.14 s into the flight: enough of the arc to read the pull
    // (how long the row is, how faint) and the direction, never where it lands. A full draw's row
    // reaches 2 units out, two thirds of the way to the nearest enemy of the first levels and a
    // quarter of the way to the farthest of the last; the drop under gravity, which decides the
    // landing, is left for the player to judge.
    static constexpr int kDots = 8;

    static void Register();
};

}  // namespace canopy
