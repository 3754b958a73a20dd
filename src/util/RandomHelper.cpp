/*
 * Turns the output of one shared Mersenne Twister into numbers, colours, positions, orderings and
 * weighted picks. Draws reach the engine through random(), either as the fraction from Range01, on
 * which most helpers build, or as the integer from Next, which Shuffle uses. Since they all
 * advance the same state, adding, dropping or reordering a draw changes every later result under a
 * given seed. Calling SetSeed before the first draw makes a run repeatable.
 */
#include "util/RandomHelper.h"

#include <chrono>
#include <cmath>

#include "util/RotationHelper.h"

namespace canopy {

namespace {

std::uint32_t MillisecondOfLocalClock() {
    // The millisecond part of the wall clock is the same in every time zone.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // The second modulo keeps the result in 0..999 for a clock set before the epoch: -1 ms becomes
    // 999.
    return static_cast<std::uint32_t>(((ms % 1000) + 1000) % 1000);
}

}  // namespace

int RandomHelper::Generator::Next(int n) {
    if (n <= 0) {
        return 0;
    }
    // Lemire's multiply-and-reject: unbiased, and almost never draws twice.
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t m = static_cast<std::uint64_t>(engine_()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // This is 2^32 mod range, the number of low words to reject so that each result keeps
        // equally many engine values. For n = 6 it is 4, so a low word of 0 to 3 is drawn again.
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(engine_()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

RandomHelper::Generator& RandomHelper::random() {
    // process-lifetime: seeded from the clock on first use; no run depends on where it stands
    static Generator generator(MillisecondOfLocalClock());
    return generator;
}

void RandomHelper::SetSeed(int seed) {
    random().Seed(static_cast<std::uint32_t>(seed));
}

float RandomHelper::Range01() {
    return random().NextFloat();
}

float RandomHelper::Range(float minInclude, float maxExclude) {
    return minInclude + (maxExclude - minInclude) * Range01();
}

float RandomHelper::Range0ToMax(float maxExclude) {
    return Range01() * maxExclude;
}

float RandomHelper::RangeMinuseXToPluseX(float X) {
    return X - 2.0f * X * Range01();
}

int RandomHelper::RangeInt(int minInclude, int maxInclude) {
    // Worked in double: in single precision min + (max + 1 - min) * u can round up to max + 1.
    const double u = Range01();
    const double span = static_cast<double>(maxInclude) + 1.0 - static_cast<double>(minInclude);
    // Floor, not a cast, keeps negative ranges even: for -2..1 with u = 0.1 the sum is -1.6, which
    // must give -2, while truncation would give -1. Reversed bounds always end up above
    // maxInclude, so the cap below returns maxInclude.
    const auto value = static_cast<long long>(std::floor(static_cast<double>(minInclude) + span * u));
    if (value > maxInclude) {
        return maxInclude;
    }
    return static_cast<int>(value);
}

int RandomHelper::RandIndex(int n) {
    const double u = Range01();
    const auto index = static_cast<int>(static_cast<double>(n) * u);  // truncation toward zero
    if (n > 0 && index >= n) {
        return n - 1;
    }
    return index;
}

// Because u can be 0 but never 1, a rate of 0 is never true and a rate of 1 always is.
bool RandomHelper::RandomBool(float TrueRate) {
    return Range01() < TrueRate;
}

int RandomHelper::GetRandomSign() {
    return Range01() > 0.5f ? 1 : -1;
}

Color RandomHelper::RandColor() {
    const float r = Range(0, 1);
    const float g = Range(0, 1);
    const float b = Range(0, 1);
    return {r, g, b, 1};
}

Vector2 RandomHelper::GetRandDir() {
    const float x = Range(-1, 1);
    const float y = Range(-1, 1);
    const Vector2 v{x, y};
    const float m = v.magnitude();
    // Both draws at exactly u = 0.5 give length 0, and dividing by it would yield NaN.
    return m > 0 ? Vector2{x / m, y / m} : Vector2{};
}

Vector2 RandomHelper::GetRandPos(Vector2 min, Vector2 max) {
    const float x = Range(min.x, max.x);
    const float y = Range(min.y, max.y);
    return {x, y};
}

Vector2 RandomHelper::GetRandomRoundPosWithAngel(Vector2 StartPos, float Length, float vDegreeFrom,
                                                 float vDegreeTo) {
    const float angle = Range(vDegreeFrom, vDegreeTo);
    // The point lies on the circle of radius Length, not inside it: Length 2 at 90 degrees is
    // StartPos + (-2, 0).
    return StartPos + RotationHelper::RotateVec2({0, Length}, angle);
}

Vector2 RandomHelper::GetRandomRoundPos(Vector2 StartPos, float Length) {
    return GetRandomRoundPosWithAngel(StartPos, Length, 0, 360);
}

void RandomHelper::Shuffle(std::vector<int>& arr) {
    const int n = static_cast<int>(arr.size());
    for (int i = 0; i < n; ++i) {
        const int j = random().Next(n);
        std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(j)]);
    }
}

std::vector<int> RandomHelper::CreateRandIntArray(int FromInclude, int ToInclude) {
    std::vector<int> result;
    if (FromInclude > ToInclude) {
        return result;
    }
    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(static_cast<long long>(ToInclude) - FromInclude + 1));
    // The counter is wider than int so that the loop still ends when ToInclude is the largest int.
    for (long long v = FromInclude; v <= ToInclude; ++v) {
        pool.push_back(static_cast<int>(v));
    }
    result.reserve(pool.size());
    while (!pool.empty()) {
        auto k = static_cast<std::size_t>(Range01() * static_cast<float>(pool.size()));
        if (k >= pool.size()) {
            k = pool.size() - 1;
        }
        result.push_back(pool[k]);
        // Erasing the drawn value is what keeps the result free of repeats; it shifts the tail, so
        // the total cost grows with the square of the range.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return result;
}

int RandomHelper::GetRandomItemInList(const std::vector<int>& pairs) {
    if (pairs.size() <= 1) {
        return 0;
    }
    const std::size_t whole = pairs.size() / 2 * 2;
    long long sum = 0;
    for (std::size_t i = 0; i < whole; i += 2) {
        sum += pairs[i];
    }
    const double threshold = static_cast<double>(Range01()) * static_cast<double>(sum);
    long long running = 0;
    for (std::size_t i = 0; i < whole; i += 2) {
        running += pairs[i];
        // For (3, 10, 1, 20) the sum is 4: u = 0.5 gives threshold 2 and item 10, u = 0.75 gives 3
        // and item 20. The strict comparison means a pair of weight 0 is never picked.
        if (static_cast<double>(running) > threshold) {
            return pairs[i + 1];
        }
    }
    return 0;
}

int RandomHelper::GetRandomItem(const std::vector<int>& pairs) {
    return GetRandomItemInList(pairs);
}

int RandomHelper::GetIndexByRateArray(const std::vector<int>& rates) {
    long long sum = 0;
    for (const int r : rates) {
        sum += r;
    }
    const double threshold = static_cast<double>(Range01()) * static_cast<double>(sum);
    long long running = 0;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        running += rates[i];
        // For rates {1, 3}, u = 0.25 gives threshold 1 and index 0, u = 0.5 gives 2 and index 1.
        // Equality counts here, unlike in GetRandomItemInList, so rates that are all 0 give index
        // 0.
        if (static_cast<double>(running) >= threshold) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace canopy
