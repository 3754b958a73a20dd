#pragma once
// A sort key with the position its element had before sorting (the caller fills both).
#include <cstdint>

namespace canopy {

struct SortData {
    float SortPoint = 0;
    std::int32_t IndexBeforeSort = 0;
};

}  // namespace canopy
