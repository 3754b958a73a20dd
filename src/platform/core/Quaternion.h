#pragma once
// A rotation as a unit quaternion (x, y, z, w). The 2D scene rotates about z only; this type exists
// for stored values and for the framework's helpers that speak quaternions.
#include <cmath>

#include "platform/core/Vector3.h"

namespace canopy {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by Euler angles in degrees, applied z, then x, then y (the usual engine order).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vector3 eulerAngles() const;

    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace canopy
