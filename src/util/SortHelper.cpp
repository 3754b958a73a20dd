/*
 * Both overloads hand the shared Sort their float key; SortData elements move whole, so
 * IndexBeforeSort travels with its SortPoint.
 */
#include "util/SortHelper.h"

namespace canopy {

void SortHelper::BubbleSort(std::vector<SortData>& array, bool IsBiggerFrist) {
    Sort(
        array, [](const SortData& d) { return d.SortPoint; }, IsBiggerFrist);
}

void SortHelper::BubbleSort(std::vector<float>& array, bool IsBiggerFrist) {
    Sort(
        array, [](float v) { return v; }, IsBiggerFrist);
}

}  // namespace canopy
