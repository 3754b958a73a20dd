#pragma once
// List chores over std::vector, generic over the element type.
#include <cmath>
#include <cstddef>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "scene/log/Assert.h"

namespace canopy {

namespace detail {

// An element's text as the framework prints values: numbers in their usual decimal form, booleans as
// "True"/"False", texts as they are, anything else through its stream output.
template <class T>
std::string ElementText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// A copy made by the element's own Clone() when it has one, else by its copy constructor.
template <class T>
T CloneElement(const T& value) {
    if constexpr (requires {
                      { value.Clone() } -> std::convertible_to<T>;
                  }) {
        return value.Clone();
    } else {
        return T(value);
    }
}

// Element-wise clones of a list that must not be empty; an empty one fails the switchable assertion
// with `emptyError` (and, with assertions off, clones to an empty list).
template <class T>
std::vector<T> CloneEach(const std::vector<T>& list, std::string_view emptyError) {
    (Assert::assert)(!list.empty(), emptyError);
    std::vector<T> copy;
    copy.reserve(list.size());
    for (const T& element : list) {
        copy.push_back(CloneElement(element));
    }
    return copy;
}

// `a` followed by `b`, neither of which may be empty (checked like CloneEach).
template <class T>
std::vector<T> JoinBoth(const std::vector<T>& a, const std::vector<T>& b, std::string_view emptyError) {
    (Assert::assert)(!a.empty() && !b.empty(), emptyError);
    std::vector<T> joined;
    joined.reserve(a.size() + b.size());
    joined.insert(joined.end(), a.begin(), a.end());
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

inline void CheckSourceRange(std::size_t size, int pos, int n, const char* what) {
    if (pos < 0 || n < 0 || static_cast<std::size_t>(pos) + static_cast<std::size_t>(n) > size) {
        throw std::out_of_range(what);
    }
}

}  // namespace detail

class ListHelper {
public:
    // The elements' texts joined by "," with no blanks.
    template <class T>
    static std::string ToString(const std::vector<T>& list) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += detail::ElementText(list[i]);
        }
        return text;
    }

    // Appends every value of a map, in the map's own order.
    template <class T, class Map>
    requires requires(const Map& m) { m.begin()->second; }
    static void AddAll(std::vector<T>& list, const Map& map) {
        for (const auto& entry : map) {
            list.push_back(entry.second);
        }
    }
    template <class T>
    static void AddAll(std::vector<T>& list, const std::vector<T>& other) {
        list.insert(list.end(), other.begin(), other.end());
    }

    template <class T>
    static void Push(std::vector<T>& destination, const std::vector<T>& source) {
        destination.insert(destination.end(), source.begin(), source.end());
    }
    // Appends source[pos] ... source[pos + n - 1]; a range outside the source throws out_of_range.
    template <class T>
    static void Push(std::vector<T>& destination, const std::vector<T>& source, int pos, int n) {
        detail::CheckSourceRange(source.size(), pos, n, "ListHelper Push: range outside the source");
        destination.insert(destination.end(), source.begin() + pos, source.begin() + pos + n);
    }

    // Clears the list and drops it.
    template <class T>
    static void ClearAndNull(std::optional<std::vector<T>>& list) {
        if (list) {
            list->clear();
        }
        list.reset();
    }

    // The list becomes a copy of the array, unless the array is absent or empty: then the list keeps
    // what it had.
    template <class T>
    static void CopyToList(std::vector<T>& list, const std::vector<T>* array) {
        if (array == nullptr || array->empty()) {
            return;
        }
        list = *array;
    }

    template <class T>
    static std::vector<T> CopyCreateArray(const std::vector<T>& list) {
        return list;
    }

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return detail::CloneEach(list, "ListHelper Clone error");
    }

    template <class T>
    static std::vector<T> Concat(const std::vector<T>& a, const std::vector<T>& b) {
        return detail::JoinBoth(a, b, "ListHelper Concat error");
    }

    // Elements startIndex ... endIndex inclusive when 0 <= startIndex < endIndex < count, else empty.
    template <class T>
    static std::vector<T> GetSubList(const std::vector<T>& list, int startIndex, int endIndex) {
        if (!ValidSubRange(list.size(), startIndex, endIndex)) {
            return {};
        }
        return std::vector<T>(list.begin() + startIndex, list.begin() + endIndex + 1);
    }

    // Under the same condition, elements 0 ... startIndex followed by endIndex ... count - 1: the ones
    // strictly between are left out. Else empty.
    template <class T>
    static std::vector<T> SubListFromIndexToIndex(const std::vector<T>& list, int startIndex, int endIndex) {
        if (!ValidSubRange(list.size(), startIndex, endIndex)) {
            return {};
        }
        std::vector<T> kept(list.begin(), list.begin() + startIndex + 1);
        kept.insert(kept.end(), list.begin() + endIndex, list.end());
        return kept;
    }

    // The index nearest to vCount * vRate (halves to even) when it is below vCount and vCount > 0;
    // else 0.
    static int GetRateIndex(int vCount, float vRate) {
        if (vCount <= 0) {
            return 0;
        }
        // The product is taken in single precision, as the rate is: 10 x 0.35 is then exactly 3.5.
        const float nearest = std::nearbyint(static_cast<float>(vCount) * vRate);
        return nearest < static_cast<float>(vCount) ? static_cast<int>(nearest) : 0;
    }

    // Adds 1 to every element in place and hands back the same list.
    static std::vector<int>& ListTest(std::vector<int>& list) {
        for (int& v : list) {
            ++v;
        }
        return list;
    }

private:
    static bool ValidSubRange(std::size_t count, int startIndex, int endIndex) {
        return startIndex >= 0 && startIndex < endIndex && static_cast<std::size_t>(endIndex) < count;
    }
};

}  // namespace canopy
