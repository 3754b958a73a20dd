#pragma once
// A pair of texts; str1 names `one`, str2 names `two`.
#include <string>
#include <utility>

namespace canopy {

struct TwoString {
    std::string one;
    std::string two;

    TwoString() = default;
    TwoString(std::string first, std::string second) : one(std::move(first)), two(std::move(second)) {}

    std::string& str1() { return one; }
    std::string& str2() { return two; }
    [[nodiscard]] const std::string& str1() const { return one; }
    [[nodiscard]] const std::string& str2() const { return two; }

    bool operator==(const TwoString&) const = default;
};

}  // namespace canopy
