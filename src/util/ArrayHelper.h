#pragma once
// Array chores over std::vector (the framework's fixed-size arrays), generic over the element type.
#include <cstddef>
#include <vector>

#include "scene/log/Assert.h"
#include "util/ListHelper.h"

namespace canopy {

class ArrayHelper {
public:
    // A new array: the source followed by `count` copies of `value`.
    template <class T>
    static std::vector<T> Fill(const std::vector<T>& source, const T& value, int count) {
        std::vector<T> filled(source);
        if (count > 0) {
            filled.insert(filled.end(), static_cast<std::size_t>(count), value);
        }
        return filled;
    }
    // Copies source[0 .. n - 1] into destination from `at`. Ranges outside either array throw
    // out_of_range rather than write past the end.
    template <class T>
    static void Fill(const std::vector<T>& source, std::vector<T>& destination, int at, int n) {
        detail::CheckSourceRange(source.size(), 0, n, "ArrayHelper Fill: count beyond the source");
        detail::CheckSourceRange(destination.size(), at, n, "ArrayHelper Fill: range beyond the destination");
        for (int i = 0; i < n; ++i) {
            destination[static_cast<std::size_t>(at) + static_cast<std::size_t>(i)] =
                source[static_cast<std::size_t>(i)];
        }
    }

    // Element-wise clones; for an array of arrays each row is cloned in turn.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& array) {
        return detail::CloneEach(array, "ArrayHelper Clone error");
    }
    template <class T>
    static std::vector<std::vector<T>> Clone(const std::vector<std::vector<T>>& rows) {
        (Assert::assert)(!rows.empty(), "ArrayHelper Clone error");
        std::vector<std::vector<T>> copy;
        copy.reserve(rows.size());
        for (const auto& row : rows) {
            copy.push_back(Clone(row));
        }
        return copy;
    }

    template <class T>
    static std::vector<T> Concat(const std::vector<T>& a, const std::vector<T>& b) {
        return detail::JoinBoth(a, b, "ArrayHelper Concat error");
    }

    template <class T>
    static std::vector<T> CreateArray(int count) {
        return count > 0 ? std::vector<T>(static_cast<std::size_t>(count)) : std::vector<T>{};
    }
};

}  // namespace canopy
