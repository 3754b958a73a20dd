#pragma once
// A Bezier curve of any degree through its control points P0 ... Pn.
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"

namespace canopy {

class Bezier {
public:
    std::vector<Vector3> points;

    explicit Bezier(std::vector<Vector3> controlPoints) : points(std::move(controlPoints)) {}

    // The point at t (not clamped: outside 0..1 the polynomial extrapolates); (0, 0, 0) without
    // control points. Allocation-free, so it may run every frame.
    [[nodiscard]] Vector3 GetPoint(float t) const;
};

}  // namespace canopy
