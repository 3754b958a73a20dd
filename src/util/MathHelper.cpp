/*
 * Stateless arithmetic on floats, vectors and rectangles, where each result depends only on the
 * arguments. The vector versions apply the scalar ones to x and y separately, and the corner form
 * of the rectangle test converts to the position-and-size form, so a change to a scalar rule
 * carries over to both.
 */
#include "util/MathHelper.h"

#include <algorithm>

namespace canopy {

// The operands are taken by value, so out may be the same variable as a or b.
Vector3 MathHelper::Vec3Add(Vector3& out, Vector3 a, Vector3 b) {
    out = a + b;
    return out;
}

Vector3 MathHelper::Vec3Sub(Vector3& out, Vector3 a, Vector3 b) {
    out = a - b;
    return out;
}

bool MathHelper::IsInClipVec2(Vector2 n, Vector2 min, Vector2 max) {
    return IsInClip(n.x, min.x, max.x) && IsInClip(n.y, min.y, max.y);
}

float MathHelper::Clip(float n, float low, float high) {
    if (n < low) {
        return low;
    }
    if (n > high) {
        return high;
    }
    return n;
}

Vector2 MathHelper::ClipVec2(Vector2 n, Vector2 min, Vector2 max) {
    return {Clip(n.x, min.x, max.x), Clip(n.y, min.y, max.y)};
}

void MathHelper::Swap(int& a, int& b) {
    const int t = a;
    a = b;
    b = t;
}

float MathHelper::GetLerpRateWithMaxMin(float min, float max, float now) {
    if (now > max) {
        return 1;
    }
    if (now < min) {
        return 0;
    }
    // Here min <= now <= max; with min == max that is now == min, which sits at the start.
    if (max == min) {
        return 0;
    }
    // The earlier returns leave a positive divisor: 15 between 10 and 20 gives 5 / 10 = 0.5.
    return (now - min) / (max - min);
}

Vector2 MathHelper::GetIntersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    const bool aVertical = a1.x == a2.x;
    const bool bVertical = b1.x == b2.x;
    if (aVertical && bVertical) {
        return {0, 0};
    }
    // A vertical line gets a placeholder slope of 0 to avoid dividing by zero; the branches below
    // never use that placeholder.
    const float slopeA = aVertical ? 0.0f : (a2.y - a1.y) / (a2.x - a1.x);
    const float slopeB = bVertical ? 0.0f : (b2.y - b1.y) / (b2.x - b1.x);
    if (bVertical) {
        return {b1.x, a1.y + slopeA * (b1.x - a1.x)};
    }
    if (aVertical) {
        return {a1.x, b1.y + slopeB * (a1.x - b1.x)};
    }
    if (slopeA == slopeB) {
        return {0, 0};
    }
    // Solves a1.y + slopeA * (x - a1.x) = b1.y + slopeB * (x - b1.x) for x. For (0,0)-(2,2) and
    // (0,2)-(2,0) the slopes are 1 and -1, so x = 2 / 2 = 1 and y = 1. Equal slopes had to be
    // ruled out first, as they make the divisor zero.
    const float x = (b1.y - a1.y + a1.x * slopeA - b1.x * slopeB) / (slopeA - slopeB);
    return {x, a1.y + slopeA * (x - a1.x)};
}

bool MathHelper::isCollsionWithRect(Vector2 min1, Vector2 max1, Vector2 min2, Vector2 max2) {
    return isCollsionWithRect(min1.x, min1.y, max1.x - min1.x, max1.y - min1.y, min2.x, min2.y,
                              max2.x - min2.x, max2.y - min2.y);
}

bool MathHelper::isCollsionWithRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                                    float h2) {
    // On each axis, the rectangle that starts first must end beyond the other's start. With x1 =
    // 0, w1 = 2 and x2 = 2, the second test finds 2 <= 2 and reports no overlap.
    if (x1 >= x2 && x2 + w2 <= x1) {
        return false;
    }
    if (x1 <= x2 && x1 + w1 <= x2) {
        return false;
    }
    if (y1 >= y2 && y2 + h2 <= y1) {
        return false;
    }
    if (y1 <= y2 && y1 + h1 <= y2) {
        return false;
    }
    return true;
}

Vector2 MathHelper::GetMinVec2(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    return {GetMin(a.x, b.x, c.x, d.x), GetMin(a.y, b.y, c.y, d.y)};
}

Vector2 MathHelper::GetMaxVec2(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    return {GetMax(a.x, b.x, c.x, d.x), GetMax(a.y, b.y, c.y, d.y)};
}

std::vector<int> MathHelper::SpliteIntNum(int num, int posNum, bool IsFromHighPos) {
    std::vector<int> digits;
    if (posNum <= 0) {
        return digits;
    }
    digits.reserve(static_cast<std::size_t>(posNum));
    for (int i = 0; i < posNum; ++i) {
        // C++ division truncates toward zero and % keeps the dividend's sign, which is what makes
        // negative numbers come out as negative digits.
        digits.push_back(num % 10);
        num /= 10;
    }
    if (IsFromHighPos) {
        std::reverse(digits.begin(), digits.end());
    }
    return digits;
}

}  // namespace canopy
