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
    // One physics step apart: 0.3 s of flight, a third of a typical shot, shown as a hint, not the answer.
    static constexpr int kDots = 16;

    static void Register();
};

}  // namespace canopy
