#pragma once
// Turns between the four compass directions and angles (degrees, counter-clockwise from up).
#include "effects/Dir4.h"

namespace canopy {

class DirRotation {
public:
    // The next direction clockwise (up, right, down, left); any other value comes back unchanged.
    [[nodiscard]] static Dir4 GetNextDir(Dir4 dir);
    // The angle that turns a picture drawn facing `dir` to face up: down -180, left -90, right -270,
    // up and any other value 0.
    [[nodiscard]] static float GetRotationOffsetFromUP(Dir4 dir);
    // The angle of `dir` (up 0, down 180, left 90, right 270) for a picture drawn facing
    // `startZeroDir`; 0 when `dir` is none of the four.
    [[nodiscard]] static float GetRotation(Dir4 dir, Dir4 startZeroDir);
};

}  // namespace canopy
