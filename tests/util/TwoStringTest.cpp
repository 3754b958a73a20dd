/*
 * Checks that both strings start empty and that assigning or appending through str1 and str2
 * changes the pair that equality compares.
 */
#include "util/TwoString.h"

#include <gtest/gtest.h>

namespace canopy {
namespace {

TEST(TwoStringTest, StartsEmptyAndAliasesItsFields) {
    TwoString empty;
    EXPECT_EQ(empty.one, "");
    EXPECT_EQ(empty.two, "");

    TwoString p("left", "right");
    EXPECT_EQ(p.str1(), "left");
    EXPECT_EQ(p.str2(), "right");
    p.str1() = "a";
    p.str2() += "!";
    EXPECT_EQ(p, TwoString("a", "right!"));
}

}  // namespace
}  // namespace canopy
