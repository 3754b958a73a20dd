#pragma once
// A pair of integers with the aliases callers use for it: x, var1 and i name `one`; y, var2 and j
// name `two`.
#include <cstdint>

namespace canopy {

struct TwoInt {
    std::int32_t one = 0;
    std::int32_t two = 0;

    constexpr TwoInt() = default;
    constexpr TwoInt(std::int32_t first, std::int32_t second) : one(first), two(second) {}

    constexpr std::int32_t& x() { return one; }
    constexpr std::int32_t& var1() { return one; }
    constexpr std::int32_t& i() { return one; }
    constexpr std::int32_t& y() { return two; }
    constexpr std::int32_t& var2() { return two; }
    constexpr std::int32_t& j() { return two; }
    [[nodiscard]] constexpr std::int32_t x() const { return one; }
    [[nodiscard]] constexpr std::int32_t var1() const { return one; }
    [[nodiscard]] constexpr std::int32_t i() const { return one; }
    [[nodiscard]] constexpr std::int32_t y() const { return two; }
    [[nodiscard]] constexpr std::int32_t var2() const { return two; }
    [[nodiscard]] constexpr std::int32_t j() const { return two; }

    constexpr bool operator==(const TwoInt&) const = default;
};

}  // namespace canopy
