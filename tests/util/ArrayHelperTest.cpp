/*
 * Exercises the vector helpers that fill, clone, join and create arrays, comparing whole results
 * by value. Cloning an empty vector returns an empty one or throws depending on
 * AppConfig::DEBUGGING, a flag shared by the whole process, so the last test saves it first and
 * puts it back at the end.
 */
#include "util/ArrayHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/app/AppConfig.h"

namespace canopy {
namespace {

// A plain copy would carry over cloned = false, so a true flag in a result proves that the helper
// went through Clone.
struct Marked {
    int value = 0;
    bool cloned = false;
    [[nodiscard]] Marked Clone() const { return {value, true}; }
};

TEST(ArrayHelperTest, FillAppendsCopiesOrCopiesIntoPlace) {
    EXPECT_EQ(ArrayHelper::Fill(std::vector<int>{1, 2}, 7, 3), (std::vector<int>{1, 2, 7, 7, 7}));
    EXPECT_EQ(ArrayHelper::Fill(std::vector<int>{1}, 7, 0), (std::vector<int>{1}));

    const std::vector<int> source{1, 2, 3};
    std::vector<int> dest{0, 0, 0, 0, 0};
    ArrayHelper::Fill(source, dest, 2, 2);
    EXPECT_EQ(dest, (std::vector<int>{0, 0, 1, 2, 0}));
    // The unequal arguments tell the start in dest from the number of elements taken from the
    // front of source: start 2 and count 3 write indices 2 to 4, which just reaches the last slot.
    ArrayHelper::Fill(source, dest, 2, 3);
    EXPECT_EQ(dest, (std::vector<int>{0, 0, 1, 2, 3}));
    EXPECT_THROW(ArrayHelper::Fill(source, dest, 3, 3), std::out_of_range);  // past the destination
    EXPECT_THROW(ArrayHelper::Fill(source, dest, 0, 4), std::out_of_range);  // past the source
    // Neither rejected call may leave a partial write behind; copying until the end was hit would
    // have changed dest[3] or dest[0].
    EXPECT_EQ(dest, (std::vector<int>{0, 0, 1, 2, 3}));
}

TEST(ArrayHelperTest, ClonesElementsAndRowsIndependently) {
    const std::vector<Marked> marked{{1, false}, {2, false}};
    const std::vector<Marked> clones = ArrayHelper::Clone(marked);
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_TRUE(clones[0].cloned && clones[1].cloned);

    const std::vector<std::vector<Marked>> rows{{{1, false}}, {{2, false}, {3, false}}};
    std::vector<std::vector<Marked>> copy = ArrayHelper::Clone(rows);
    ASSERT_EQ(copy.size(), 2u);
    ASSERT_EQ(copy[1].size(), 2u);
    EXPECT_TRUE(copy[1][1].cloned);
    copy[0][0].value = 99;
    EXPECT_EQ(rows[0][0].value, 1);

    EXPECT_EQ(ArrayHelper::Concat(std::vector<std::string>{"a"}, std::vector<std::string>{"b", "c"}),
              (std::vector<std::string>{"a", "b", "c"}));
    const std::vector<std::string> made = ArrayHelper::CreateArray<std::string>(3);
    EXPECT_EQ(made, (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(ArrayHelper::CreateArray<int>(0).empty());
}

TEST(ArrayHelperTest, EmptyInputsRaiseOnlyWhileDebugging) {
    const bool saved = AppConfig::DEBUGGING;
    AppConfig::DEBUGGING = false;
    EXPECT_TRUE(ArrayHelper::Clone(std::vector<int>{}).empty());
    AppConfig::DEBUGGING = true;
    try {
        (void)ArrayHelper::Clone(std::vector<int>{});
        // ADD_FAILURE records the failure without leaving the function, so the flag is still
        // restored below.
        ADD_FAILURE() << "no error for an empty array";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ArrayHelper Clone error");
    }
    try {
        (void)ArrayHelper::Concat(std::vector<int>{}, std::vector<int>{1});
        ADD_FAILURE() << "no error for an empty array";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ArrayHelper Concat error");
    }
    AppConfig::DEBUGGING = saved;
}

}  // namespace
}  // namespace canopy
