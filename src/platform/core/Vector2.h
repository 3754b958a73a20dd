/*
 * A small value type for 2D arithmetic. Operators return new vectors and the compound forms change
 * the left side in place; most of it is constexpr, except what needs a square root.
 */
#pragma once
// A 2D vector of single-precision numbers: world units, or pixels for screen points.
#include <cmath>

namespace canopy {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root; compare it with a squared distance, such as 25 for a range of 5.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
    // The unit vector in the same direction; zero for a vector too short to have one.
    [[nodiscard]] Vector2 normalized() const {
        const float m = magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8). The threshold also keeps a zero vector from
        // dividing by zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamping keeps the result between the ends: from (0, 0) to (10, 20), t 0.25 gives (2.5,
        // 5) and t 1.5 gives (10, 20).
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so callers must rule out zero.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, without a tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace canopy
