/*
 * Checks that a default pair equals (0, 0) and that x, var1 and i share one field while y, var2
 * and j share the other, in both directions.
 */
#include "util/TwoInt.h"

#include <gtest/gtest.h>

namespace canopy {
namespace {

TEST(TwoIntTest, AliasesReadAndWriteTheirField) {
    TwoInt empty;
    EXPECT_EQ(empty, TwoInt(0, 0));

    TwoInt p(4, 9);
    EXPECT_EQ(p.x(), 4);
    EXPECT_EQ(p.var1(), 4);
    EXPECT_EQ(p.i(), 4);
    EXPECT_EQ(p.y(), 9);
    EXPECT_EQ(p.var2(), 9);
    EXPECT_EQ(p.j(), 9);

    p.var1() = 7;
    p.j() = -2;
    EXPECT_EQ(p.one, 7);
    EXPECT_EQ(p.two, -2);
    p.i() = 1;
    p.y() = 2;
    EXPECT_EQ(p, TwoInt(1, 2));
}

}  // namespace
}  // namespace canopy
