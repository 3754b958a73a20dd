#pragma once
// The four compass directions of a grid. Other values can arrive from data; the helpers that take
// one say what they do with them.
#include <cstdint>

namespace canopy {

enum class Dir4 : std::int32_t { up = 0, down = 1, left = 2, right = 3 };

}  // namespace canopy
