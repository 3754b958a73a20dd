#pragma once
// The engine's random source: one seedable generator with draws that behave the same on every
// platform (no standard-library distributions, whose results differ between implementations).
#include <cstdint>

namespace canopy {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive]: both ends can come up.
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1], both ends included.
    static float value();
    static std::uint32_t NextUInt();
};

}  // namespace canopy
