#pragma once
// Random choices for the framework (music order, idle waits, effect jitter). It owns its own
// generator, apart from the engine's Random, so framework draws never shift the game's sequence.
// Main thread only, like the components that use it.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace canopy {

class RandomHelper {
public:
    // The shared generator: uniform numbers in [0, 1) and integers in [0, n).
    class Generator {
    public:
        explicit Generator(std::uint32_t seed) : engine_(seed) {}
        // Starts the sequence of `seed` again.
        void Seed(std::uint32_t seed) { engine_.seed(seed); }
        // 24 random bits, so every value is exact in single precision and 1 is never reached.
        float NextFloat() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
        // Uniform in [0, n) without modulo bias; 0 for n <= 0.
        int Next(int n);

    private:
        std::mt19937 engine_;
    };

    // The generator, made on first use and seeded with the millisecond part of the local clock. The
    // reference stays good for the whole run: SetSeed reseeds this same generator.
    static Generator& random();
    static void SetSeed(int seed);

    // u: one draw in [0, 1).
    static float Range01();
    static float Range(float minInclude, float maxExclude);
    static float Range0ToMax(float maxExclude);
    // In (-X, X].
    static float RangeMinuseXToPluseX(float X);
    // An integer in [minInclude, maxInclude].
    static int RangeInt(int minInclude, int maxInclude);
    // An index in [0, n); 0 for n <= 0.
    static int RandIndex(int n);
    static bool RandomBool(float TrueRate);
    static bool GetRandomBool(float TrueRate) { return RandomBool(TrueRate); }
    static int GetRandomSign();
    static Color RandColor();
    // A unit direction (or zero in the unlikely case both draws are zero).
    static Vector2 GetRandDir();
    static Vector2 GetRandPos(Vector2 min, Vector2 max);
    // StartPos + (0, Length) turned counter-clockwise by a random angle between the two, in degrees.
    static Vector2 GetRandomRoundPosWithAngel(Vector2 StartPos, float Length, float vDegreeFrom,
                                              float vDegreeTo);
    static Vector2 GetRandomRoundPos(Vector2 StartPos, float Length);

    static void Shuffle(std::vector<int>& arr);
    template <class T>
    static void ShuffleT(std::vector<T>& list);
    // A random order of FromInclude..ToInclude; empty when FromInclude > ToInclude.
    static std::vector<int> CreateRandIntArray(int FromInclude, int ToInclude);
    // Removes one element at random and returns it. The list must not be empty.
    template <class T>
    static T RandExtract(std::vector<T>& list);
    // Removes up to Num elements at random, returned in draw order.
    template <class T>
    static std::vector<T> RandGetElement(std::vector<T>& list, int Num);

    // Weighted choice from (weight, item, weight, item, ...): the item of the first pair whose running
    // weight total exceeds u times the sum; 0 for an input of at most one element or when none does.
    // A trailing half pair is ignored.
    static int GetRandomItemInList(const std::vector<int>& pairs);
    static int GetRandomItem(const std::vector<int>& pairs);
    // Weighted index: the first whose running total reaches u times the sum; -1 for no weights.
    static int GetIndexByRateArray(const std::vector<int>& rates);
};

template <class T>
void RandomHelper::ShuffleT(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        const int j = RandIndex(n);
        if (j != i) {
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
}

template <class T>
T RandomHelper::RandExtract(std::vector<T>& list) {
    const auto index = static_cast<std::size_t>(RandIndex(static_cast<int>(list.size())));
    T picked = std::move(list.at(index));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}

template <class T>
std::vector<T> RandomHelper::RandGetElement(std::vector<T>& list, int Num) {
    std::vector<T> picked;
    for (int i = 0; i < Num && !list.empty(); ++i) {
        picked.push_back(RandExtract(list));
    }
    return picked;
}

}  // namespace canopy
