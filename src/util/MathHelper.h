#pragma once
// Small single-precision arithmetic and geometry for the framework's widgets and effects: clamping,
// tolerant zero tests, unclamped interpolation, line crossings, rectangle overlap and digit splitting.
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace canopy {

class MathHelper {
public:
    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;
    // Both ends of the zero tests are inclusive.
    static constexpr float ZeroTolerance = 1e-6f;

    static float CheckMax(float n, float max) { return n > max ? max : n; }
    static float CheckMin(float n, float min) { return n < min ? min : n; }
    static bool CheckMinMaxInt(int checkValue, int minInclude, int maxInclude) {
        return minInclude <= checkValue && checkValue <= maxInclude;
    }

    // The sum (difference) is returned and also written to `out`.
    static Vector3 Vec3Add(Vector3& out, Vector3 a, Vector3 b);
    static Vector3 Vec3Sub(Vector3& out, Vector3 a, Vector3 b);

    static bool IsInClip(float n, float low, float high) { return low <= n && n <= high; }
    static bool IsInClipVec2(Vector2 n, Vector2 min, Vector2 max);
    static float Clip(float n, float low, float high);
    static Vector2 ClipVec2(Vector2 n, Vector2 min, Vector2 max);
    static void Swap(int& a, int& b);

    static bool IsZero(float x) { return -ZeroTolerance <= x && x <= ZeroTolerance; }
    static bool IsZeroVec2(Vector2 v) { return IsZero(v.x) && IsZero(v.y); }
    static bool IsSameVec2(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

    // Not clamped: a step outside 0..1 extrapolates.
    static float Lerp(float from, float to, float step) { return from + (to - from) * step; }
    static float GetRate(float from, float to, float step) { return Lerp(from, to, step); }
    // Zero counts as positive.
    static int GetSign(float Num) { return Num >= 0 ? 1 : -1; }
    // Where `now` lies between `min` and `max`, clamped to 0..1.
    static float GetLerpRateWithMaxMin(float min, float max, float now);

    // The crossing point of the infinite lines a1-a2 and b1-b2; (0, 0) when they are parallel or both
    // vertical (there is no single crossing point then).
    static Vector2 GetIntersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2);

    // Overlap of two axis-aligned rectangles; rectangles that only share an edge do not overlap.
    static bool isCollsionWithRect(Vector2 min1, Vector2 max1, Vector2 min2, Vector2 max2);
    static bool isCollsionWithRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                                   float h2);

    static float GetMin(float a, float b) { return a < b ? a : b; }
    static float GetMax(float a, float b) { return a > b ? a : b; }
    static float GetMin(float a, float b, float c, float d) { return GetMin(GetMin(a, b), GetMin(c, d)); }
    static float GetMax(float a, float b, float c, float d) { return GetMax(GetMax(a, b), GetMax(c, d)); }
    static Vector2 GetMinVec2(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    static Vector2 GetMaxVec2(Vector2 a, Vector2 b, Vector2 c, Vector2 d);

    // The lowest `posNum` decimal digits of `num`, units first, or highest first when
    // `IsFromHighPos`. Missing high digits are 0; a negative number gives negative digits.
    static std::vector<int> SpliteIntNum(int num, int posNum, bool IsFromHighPos);
};

}  // namespace canopy
