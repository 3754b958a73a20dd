/*
 * The 3D counterpart of the 2D vector, converting to and from it implicitly so that the two mix in
 * calls and assignments. Lengths, interpolation and comparison all include z, so a depth left in a
 * vector affects them.
 */
#pragma once
// A 3D vector of single-precision numbers. The game places everything at z 0; z is kept because
// transforms, cameras and screen-to-world conversions carry a depth.
#include <cmath>

#include "platform/core/Vector2.h"

namespace canopy {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // The depth always becomes 0, so a trip through Vector2 and back loses the original z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's own

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }

    [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
    constexpr operator Vector2() const { return {x, y}; }  // NOLINT: dropping z is the 2D game's norm

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 normalized() const {
        const float m = magnitude();
        // z counts towards the length: (0, 3, 4) becomes (0, 0.6, 0.8), whose x and y part alone
        // is not a unit vector. Lengths up to the threshold give zero.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // Holds t within 0..1, so overshooting progress stops exactly at an end's range instead of
        // running past it.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Lets t run outside 0..1 to extrapolate: from x 0 to x 10, t 1.5 gives 15 and t -0.5 gives
    // -5.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact on all three components: two points with equal x and y but different depths are
    // unequal.
    constexpr bool operator==(const Vector3&) const = default;
};

// A free function, because a member operator cannot have the plain number on its left.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

}  // namespace canopy
