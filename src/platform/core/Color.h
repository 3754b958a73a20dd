/*
 * A small value type whose operations work in constant expressions. Constructors and
 * multiplication store results as they come, without clamping them to the range.
 */
#pragma once
// An RGBA colour, each channel 0..1 (not premultiplied).
#include <cstdint>

namespace canopy {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // From 8-bit channels, as designers write colours.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Maps 0 to 0 and 255 to 1; a byte of 51 gives about 0.2.
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        // Holds t within 0..1, so 1.5 counts as 1. Halfway from clear() to white() is 0.5 in all
        // four channels.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is multiplied too: 0.5 times 0.5 leaves 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, so tiny rounding differences make colours unequal.
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace canopy
