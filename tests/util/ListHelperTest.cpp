/*
 * Covers joining, appending, copying, slicing and picking by rate on vectors. Bad input is
 * answered in different ways: Push throws std::out_of_range, the slices come back empty, the rate
 * index falls to 0, and Clone and Concat raise a logic error on empty input while
 * AppConfig::DEBUGGING is on. That flag is shared by the whole process, so DebugChecks holds it on
 * for one scope, and ErrorOf turns a thrown error into text that can be compared.
 */
#include "util/ListHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/app/AppConfig.h"

namespace canopy {
namespace {

// An element with its own copy operation, to see that Clone uses it.
struct Marked {
    int value = 0;
    bool cloned = false;
    [[nodiscard]] Marked Clone() const { return {value, true}; }
};

// Turns the helpers' debug checks on for one test.
class DebugChecks {
public:
    // The initialiser list runs before the body, so saved_ takes the earlier value and not the one
    // set here.
    DebugChecks() : saved_(AppConfig::DEBUGGING) { AppConfig::DEBUGGING = true; }
    ~DebugChecks() { AppConfig::DEBUGGING = saved_; }
    // A copy would write the flag back a second time at the end of its own life, so copying is
    // ruled out.
    DebugChecks(const DebugChecks&) = delete;
    DebugChecks& operator=(const DebugChecks&) = delete;

private:
    bool saved_;
};

// An empty result means that f returned normally. Types derived from std::logic_error, such as
// std::out_of_range, are caught as well; other exceptions pass through to the test.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(ListHelperTest, ToStringJoinsWithBareCommas) {
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{1, 2, 3}), "1,2,3");
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{-4}), "-4");
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{}), "");
    // An empty element still gets its commas, so the number of elements can be read from the text.
    EXPECT_EQ(ListHelper::ToString(std::vector<std::string>{"a", "", "b c"}), "a,,b c");
    EXPECT_EQ(ListHelper::ToString(std::vector<float>{1.5f, 2}), "1.5,2");
    // Booleans come out as capitalised words, unlike the 1 and 0 that a stream prints by default.
    EXPECT_EQ(ListHelper::ToString(std::vector<bool>{true, false}), "True,False");
}

TEST(ListHelperTest, AppendingFromMapsListsAndRanges) {
    std::vector<std::string> list{"x"};
    const std::map<int, std::string> map{{3, "c"}, {1, "a"}, {2, "b"}};
    // Only the values are taken from the map, and they go behind what the list already holds.
    ListHelper::AddAll(list, map);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "a", "b", "c"}));  // the map's order

    std::vector<int> ints{1};
    ListHelper::AddAll(ints, std::vector<int>{2, 3});
    ListHelper::Push(ints, std::vector<int>{4});
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3, 4}));

    const std::vector<int> source{10, 11, 12, 13, 14};
    std::vector<int> dest;
    // The numbers are a start index and a count, not two indices: 1 and 3 take the elements at 1,
    // 2 and 3.
    ListHelper::Push(dest, source, 1, 3);
    EXPECT_EQ(dest, (std::vector<int>{11, 12, 13}));
    // A start equal to the size is accepted as long as the count is 0, and adds nothing.
    ListHelper::Push(dest, source, 5, 0);
    EXPECT_EQ(dest.size(), 3u);
    EXPECT_THROW(ListHelper::Push(dest, source, 3, 3), std::out_of_range);
    EXPECT_THROW(ListHelper::Push(dest, source, -1, 2), std::out_of_range);
    // The rejected ranges, one ending at 6 in a source of 5 and one starting below 0, must not
    // append the part that would have fitted.
    EXPECT_EQ(dest.size(), 3u);
}

TEST(ListHelperTest, CopyingClearingAndCloning) {
    std::optional<std::vector<int>> held = std::vector<int>{1, 2};
    ListHelper::ClearAndNull(held);
    EXPECT_FALSE(held.has_value());

    struct Case {
        const char* what;
        std::optional<std::vector<int>> array;
        std::vector<int> after;
    };
    // A null pointer and an empty array both leave the list as it was, so this call cannot be used
    // to empty a list. A filled array replaces the contents instead of extending them: {7, 8}
    // becomes {1}.
    const Case cases[] = {
        {"absent", std::nullopt, {7, 8}},
        {"empty", std::vector<int>{}, {7, 8}},
        {"filled", std::vector<int>{1}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int> list{7, 8};
        ListHelper::CopyToList(list, c.array ? &*c.array : nullptr);
        EXPECT_EQ(list, c.after) << c.what;
    }

    const std::vector<int> source{4, 5};
    std::vector<int> copy = ListHelper::CopyCreateArray(source);
    copy[0] = 9;
    EXPECT_EQ(source[0], 4);

    const std::vector<Marked> marked{{1, false}, {2, false}};
    const std::vector<Marked> clones = ListHelper::Clone(marked);
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_TRUE(clones[0].cloned && clones[1].cloned);
    EXPECT_EQ(clones[1].value, 2);

    EXPECT_EQ(ListHelper::Concat(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
}

TEST(ListHelperTest, EmptyInputsRaiseOnlyWhileDebugging) {
    AppConfig::DEBUGGING = false;
    EXPECT_TRUE(ListHelper::Clone(std::vector<int>{}).empty());
    EXPECT_EQ(ListHelper::Concat(std::vector<int>{}, std::vector<int>{1}), (std::vector<int>{1}));

    // The checks stay on from here to the end of the test, when the destructor puts the flag back.
    const DebugChecks on;
    EXPECT_EQ(ErrorOf([] { (void)ListHelper::Clone(std::vector<int>{}); }), "ListHelper Clone error");
    EXPECT_EQ(ErrorOf([] { (void)ListHelper::Concat(std::vector<int>{1}, std::vector<int>{}); }),
              "ListHelper Concat error");
    EXPECT_EQ(ErrorOf([] { (void)ListHelper::Concat(std::vector<int>{1}, std::vector<int>{2}); }), "");
}

TEST(ListHelperTest, SubListBounds) {
    const std::vector<char> list{'a', 'b', 'c', 'd', 'e'};
    struct Case {
        int start, end;
        std::vector<char> sub, outer;
    };
    // Both ends belong to the sub-list, so 1..3 gives three elements. The outer form drops only
    // what lies strictly between the two indices and keeps both boundary elements, which is why
    // 0..1 removes nothing.
    const Case cases[] = {
        {1, 3, {'b', 'c', 'd'}, {'a', 'b', 'd', 'e'}},
        {0, 4, {'a', 'b', 'c', 'd', 'e'}, {'a', 'e'}},
        {0, 1, {'a', 'b'}, {'a', 'b', 'c', 'd', 'e'}},
        {2, 2, {}, {}},  // start must be below end
        {3, 1, {}, {}},
        {-1, 2, {}, {}},
        {1, 5, {}, {}},  // end must be below the count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListHelper::GetSubList(list, c.start, c.end), c.sub) << c.start << ".." << c.end;
        EXPECT_EQ(ListHelper::SubListFromIndexToIndex(list, c.start, c.end), c.outer)
            << c.start << ".." << c.end;
    }
}

TEST(ListHelperTest, RateIndexRoundsHalvesToEvenAndStaysBelowTheCount) {
    struct Case {
        int count;
        float rate;
        int index;
    };
    // A rounded index that reaches the count becomes 0 and is not held at the last element: 10 x
    // 0.94 = 9.4 gives 9, but a rate of 1 gives 0. A count of zero or less also gives 0, which is
    // no valid index into an empty list, so a caller has to check for that first. 4 x 0.125 = 0.5
    // is a half and goes to the even 0.
    const Case cases[] = {
        {10, 0.25f, 2},                                  // 2.5 -> 2
        {10, 0.35f, 4},                                  // 3.5 -> 4
        {10, 0.31f, 3}, {10, 0.94f, 9}, {10, 0.96f, 0},  // 9.6 rounds to 10, not below the count
        {10, 1.0f, 0},  {0, 0.5f, 0},   {-3, 0.5f, 0},  {4, 0.125f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListHelper::GetRateIndex(c.count, c.rate), c.index) << c.count << " x " << c.rate;
    }

    std::vector<int> list{1, -1, 5};
    std::vector<int>& same = ListHelper::ListTest(list);
    // Comparing addresses shows that the list was changed in place and handed back, not copied;
    // each element went up by 1.
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (std::vector<int>{2, 0, 6}));
}

}  // namespace
}  // namespace canopy
