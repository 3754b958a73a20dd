#pragma once
// Stable bubble sorts in place. Every pass runs to its end (no early exit); neighbours with equal
// keys are never exchanged, so equal elements keep their order.
#include <cstddef>
#include <utility>
#include <vector>

#include "util/SortData.h"

namespace canopy {

class SortHelper {
public:
    // Descending when IsBiggerFrist, else ascending, by key(element) (an integer).
    template <class T, class Key>
    static void BubbleSort(std::vector<T>& list, Key key, bool IsBiggerFrist) {
        Sort(
            list, [&key](const T& e) { return static_cast<int>(key(e)); }, IsBiggerFrist);
    }
    static void BubbleSort(std::vector<SortData>& array, bool IsBiggerFrist);
    static void BubbleSort(std::vector<float>& array, bool IsBiggerFrist);

private:
    template <class T, class KeyOf>
    static void Sort(std::vector<T>& items, KeyOf keyOf, bool IsBiggerFrist) {
        const std::size_t n = items.size();
        if (n < 2) {
            return;
        }
        for (std::size_t j = 0; j + 1 < n; ++j) {
            for (std::size_t k = 0; k + 1 < n - j; ++k) {
                const auto a = keyOf(items[k]);
                const auto b = keyOf(items[k + 1]);
                if (IsBiggerFrist ? a < b : a > b) {
                    std::swap(items[k], items[k + 1]);
                }
            }
        }
    }
};

}  // namespace canopy
