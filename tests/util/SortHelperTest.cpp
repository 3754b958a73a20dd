/*
 * Checks an in-place sort of numbers, of SortData and of other items through a key function, with
 * a flag for descending order. Besides the order itself, the tests require stability: elements
 * with equal keys stay in their original sequence in both directions.
 */
#include "util/SortHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace canopy {
namespace {

TEST(SortHelperTest, SortsNumbersBothWays) {
    struct Case {
        std::vector<float> input;
        bool biggerFirst;
        std::vector<float> sorted;
    };
    const Case cases[] = {
        {{3, 1, 2}, false, {1, 2, 3}},
        {{3, 1, 2}, true, {3, 2, 1}},
        {{5, 4, 3, 2, 1}, false, {1, 2, 3, 4, 5}},  // needs every pass
        {{1, 2, 3, 4, 5}, true, {5, 4, 3, 2, 1}},
        {{-1.5f, 2, -1.5f, 0}, false, {-1.5f, -1.5f, 0, 2}},
        {{7}, true, {7}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> v = c.input;
        SortHelper::BubbleSort(v, c.biggerFirst);
        EXPECT_EQ(v, c.sorted) << ::testing::PrintToString(c.input)
                               << (c.biggerFirst ? " descending" : " ascending");
    }
}

TEST(SortHelperTest, EqualKeysKeepTheirOrder) {
    for (const bool biggerFirst : {false, true}) {
        // The first number is the key and the second the starting position, so the positions read
        // back afterwards reveal a swap of equals.
        std::vector<SortData> data{{2, 0}, {1, 1}, {2, 2}, {1, 3}, {2, 4}};
        SortHelper::BubbleSort(data, biggerFirst);
        std::vector<int> order;
        order.reserve(data.size());
        for (const SortData& d : data) {
            order.push_back(d.IndexBeforeSort);
        }
        // Key 2 sits at positions 0, 2 and 4. Descending must not reverse them, as sorting upwards
        // and flipping the result would.
        EXPECT_EQ(order, biggerFirst ? (std::vector<int>{0, 2, 4, 1, 3}) : (std::vector<int>{1, 3, 0, 2, 4}));
    }

    struct Item {
        int rank;
        std::string name;
    };
    std::vector<Item> items{{3, "c1"}, {1, "a"}, {3, "c2"}, {2, "b"}, {3, "c3"}};
    // The key function reads the rank, so Item needs no comparison of its own.
    SortHelper::BubbleSort(
        items, [](const Item& i) { return i.rank; }, true);
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const Item& i : items) {
        names.push_back(i.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"c1", "c2", "c3", "b", "a"}));
}

}  // namespace
}  // namespace canopy
