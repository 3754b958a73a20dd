#pragma once
#include <cstdint>

namespace canopy {

// Identity of a live object: slot index and generation. Index 0 is never issued, so a
// default-constructed id names nothing.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace canopy
