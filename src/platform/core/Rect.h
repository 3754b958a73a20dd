#pragma once
// An axis-aligned rectangle by its lower-left corner and size.
#include "platform/core/Vector2.h"

namespace canopy {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;

    // The smallest rectangle holding the four points (any type with x and y).
    template <class Point>
    [[nodiscard]] static constexpr Rect Bounding(const Point (&p)[4]);
};

// The least and greatest x and y among four points (any type with x and y).
template <class Point>
constexpr void ExtentOf(const Point (&p)[4], float& x0, float& y0, float& x1, float& y1) {
    x0 = x1 = p[0].x;
    y0 = y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = p[i].x < x0 ? p[i].x : x0;
        x1 = p[i].x > x1 ? p[i].x : x1;
        y0 = p[i].y < y0 ? p[i].y : y0;
        y1 = p[i].y > y1 ? p[i].y : y1;
    }
}

template <class Point>
constexpr Rect Rect::Bounding(const Point (&p)[4]) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ExtentOf(p, x0, y0, x1, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace canopy
