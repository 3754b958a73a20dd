#include "platform/core/Random.h"

namespace canopy {
namespace {

// xoshiro128** — small, fast, and fully specified, so a seed replays the same game everywhere.
struct Xoshiro128 {
    std::uint32_t s[4];

    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    void Seed(std::uint32_t seed) {
        // splitmix32 spreads a small seed over the whole state.
        std::uint32_t z = seed;
        for (auto& word : s) {
            z += 0x9E3779B9u;
            std::uint32_t t = z;
            t = (t ^ (t >> 16)) * 0x85EBCA6Bu;
            t = (t ^ (t >> 13)) * 0xC2B2AE35u;
            word = t ^ (t >> 16);
        }
    }

    std::uint32_t Next() {
        const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Xoshiro128& Generator() {
    // process-lifetime: each engine seeds it as it starts (InitState)
    static Xoshiro128 generator = [] {
        Xoshiro128 g{};
        g.Seed(0x5EED1234u);
        return g;
    }();
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().Seed(seed);
}

std::uint32_t Random::NextUInt() {
    return Generator().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for game draws and needs no division loop.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(scaled));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t >= 1.0f) {
        return maxInclusive;
    }
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace canopy
