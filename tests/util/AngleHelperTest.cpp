/*
 * Checks that angles in degrees wrap into two ranges, from 0 up to but not including 360 and from
 * just above -180 up to 180 inclusive, and that degrees convert to radians.
 */
#include "util/AngleHelper.h"

#include <gtest/gtest.h>

#include "util/MathHelper.h"

namespace canopy {
namespace {

TEST(AngleHelperTest, NormalisesIntoBothRanges) {
    struct Case {
        float a, in0To360, inNegPiToPi;
    };
    // -720.5 needs more than one turn added: three turns give 359.5, and one turn less gives -0.5
    // in the signed range.
    const Case cases[] = {
        {-30, 330, -30},
        {0, 0, 0},
        {360, 0, 0},
        {720, 0, 0},
        {-360, 0, 0},
        {270, 270, -90},
        {180, 180, 180},
        {-180, 180, 180},
        {181, 181, -179},
        {-90, 270, -90},
        {540, 180, 180},
        {359.5f, 359.5f, -0.5f},
        {-720.5f, 359.5f, -0.5f},
        {45, 45, 45},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AngleHelper::LimitAngleIn0_360(c.a), c.in0To360) << c.a;
        EXPECT_FLOAT_EQ(AngleHelper::LimitAngleInNPI_PI(c.a), c.inNegPiToPi) << c.a;
    }
}

TEST(AngleHelperTest, DegreesToRadians) {
    EXPECT_FLOAT_EQ(AngleHelper::AngleToRadius(180), MathHelper::Pi);
    EXPECT_FLOAT_EQ(AngleHelper::AngleToRadius(90), MathHelper::HalfPi);
    EXPECT_FLOAT_EQ(AngleHelper::AngleToRadius(-45), -MathHelper::Pi / 4);
}

}  // namespace
}  // namespace canopy
