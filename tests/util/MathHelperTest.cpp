/*
 * Pins down the scalar, vector and geometry helpers with tables of inputs and expected results,
 * many of them sitting right on a boundary. Range tests count their ends as inside, while
 * rectangles that only share an edge do not overlap. Inputs with no defined answer, such as
 * parallel lines or a range of zero width, give zero instead of a division by zero. The tests
 * share no state and can be changed one at a time.
 */
#include "util/MathHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace canopy {
namespace {

TEST(MathHelperTest, ClampsAndRangeTestsIncludeTheirBounds) {
    // The second argument is the limit: CheckMax holds a value down to it and CheckMin lifts a
    // value up to it, so CheckMax(5, 3) gives the smaller number.
    EXPECT_EQ(MathHelper::CheckMax(5, 3), 3);
    EXPECT_EQ(MathHelper::CheckMax(2, 3), 2);
    EXPECT_EQ(MathHelper::CheckMin(-1, 0), 0);
    EXPECT_EQ(MathHelper::CheckMin(4, 0), 4);
    EXPECT_TRUE(MathHelper::CheckMinMaxInt(1, 1, 3));
    EXPECT_TRUE(MathHelper::CheckMinMaxInt(3, 1, 3));
    EXPECT_FALSE(MathHelper::CheckMinMaxInt(4, 1, 3));
    EXPECT_FALSE(MathHelper::CheckMinMaxInt(0, 1, 3));

    struct Case {
        float n, low, high, clipped;
        bool inside;
    };
    // The two functions have to agree: IsInClip is false in just those rows where Clip changes the
    // number.
    const Case cases[] = {{-1, 0, 2, 0, false},
                          {0, 0, 2, 0, true},
                          {1, 0, 2, 1, true},
                          {2, 0, 2, 2, true},
                          {3, 0, 2, 2, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::Clip(c.n, c.low, c.high), c.clipped) << c.n;
        EXPECT_EQ(MathHelper::IsInClip(c.n, c.low, c.high), c.inside) << c.n;
    }
    // Each axis is clipped on its own: -5 rises to 0 and 9 falls to 4. For the inside test below,
    // one axis out of range is enough to fail.
    EXPECT_EQ(MathHelper::ClipVec2({-5, 9}, {0, 0}, {4, 4}), Vector2(0, 4));
    EXPECT_TRUE(MathHelper::IsInClipVec2({4, 0}, {0, 0}, {4, 4}));
    EXPECT_FALSE(MathHelper::IsInClipVec2({2, 4.5f}, {0, 0}, {4, 4}));
}

TEST(MathHelperTest, ZeroTestsAreInclusiveAtTheTolerance) {
    struct Case {
        float x;
        bool zero;
    };
    // 1e-6 itself still counts as zero on both sides. The values just outside keep some distance
    // from it, so float rounding cannot decide the result.
    const Case cases[] = {{0, true}, {1e-6f, true}, {-1e-6f, true}, {1.2e-6f, false}, {-1.2e-6f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::IsZero(c.x), c.zero) << c.x;
    }
    EXPECT_TRUE(MathHelper::IsZeroVec2({1e-7f, -1e-7f}));
    EXPECT_FALSE(MathHelper::IsZeroVec2({0, 1e-3f}));
    EXPECT_TRUE(MathHelper::IsSameVec2({1, 2}, {1, 2}));
    EXPECT_FALSE(MathHelper::IsSameVec2({1, 2}, {1, 2.0001f}));
}

TEST(MathHelperTest, InterpolationSignAndRate) {
    EXPECT_FLOAT_EQ(MathHelper::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(MathHelper::Lerp(0, 10, 1.5f), 15.0f);  // not clamped
    EXPECT_FLOAT_EQ(MathHelper::GetRate(10, 0, -1), 20.0f);
    EXPECT_EQ(MathHelper::GetSign(0), 1);
    // Negative zero compares equal to zero, so it counts as positive; reading the sign bit instead
    // would give -1.
    EXPECT_EQ(MathHelper::GetSign(-0.0f), 1);
    EXPECT_EQ(MathHelper::GetSign(-1e-9f), -1);
    EXPECT_EQ(MathHelper::GetSign(7), 1);

    struct Case {
        float min, max, now, rate;
    };
    // The rate is (now - min) / (max - min) held between 0 and 1: 2.5 gives 0.5 / 2 = 0.25, while
    // 5 and 1 lie outside the range and give the nearer end.
    const Case cases[] = {{2, 4, 3, 0.5f}, {2, 4, 2, 0}, {2, 4, 4, 1},
                          {2, 4, 5, 1},    {2, 4, 1, 0}, {2, 4, 2.5f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathHelper::GetLerpRateWithMaxMin(c.min, c.max, c.now), c.rate) << c.now;
    }
    // A degenerate range has no interior; its one point counts as the start instead of 0/0.
    EXPECT_EQ(MathHelper::GetLerpRateWithMaxMin(3, 3, 3), 0.0f);
}

TEST(MathHelperTest, IntersectionOfInfiniteLines) {
    struct Case {
        const char* what;
        Vector2 a1, a2, b1, b2, expected;
    };
    // A vertical line has no finite slope, so it appears as the first line, the second and both.
    // Lines that do not meet give (0, 0), which a caller cannot tell from a real crossing at the
    // origin. In the last row y = 2 meets y = 4x at x = 0.5.
    const Case cases[] = {
        {"diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},
        {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 0}},
        {"first vertical", {1, -3}, {1, 5}, {0, 0}, {2, 2}, {1, 1}},
        {"second vertical", {0, 0}, {2, 2}, {1, -3}, {1, 5}, {1, 1}},
        {"both vertical", {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 0}},
        // Start points away from the origin and the crossing outside both segments: y = 2x + 1 and
        // y = -x + 4 meet at (1, 3).
        {"off-segment", {2, 5}, {4, 9}, {5, -1}, {6, -2}, {1, 3}},
        {"horizontal and slanted", {-4, 2}, {-3, 2}, {0, 0}, {1, 4}, {0.5f, 2}},
    };
    for (const Case& c : cases) {
        const Vector2 p = MathHelper::GetIntersection(c.a1, c.a2, c.b1, c.b2);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(MathHelperTest, RectangleOverlapExcludesSharedEdges) {
    struct Case {
        const char* what;
        float x1, y1, w1, h1, x2, y2, w2, h2;
        bool overlap;
    };
    // Each rectangle is a corner followed by width and height. Overlap needs a shared stretch of
    // more than zero length on both axes: in the first row one ends at x = 1 where the other
    // begins, so it fails, while the sliver shares about 0.001 each way and passes.
    const Case cases[] = {
        {"touching on the right", 0, 0, 1, 1, 1, 0, 1, 1, false},
        {"touching on the left", 1, 0, 1, 1, 0, 0, 1, 1, false},
        {"touching above", 0, 0, 1, 1, 0, 1, 1, 1, false},
        {"touching below", 0, 1, 1, 1, 0, 0, 1, 1, false},
        {"corner overlap", 0, 0, 2, 2, 1, 1, 2, 2, true},
        {"contained", 0, 0, 4, 4, 1, 1, 1, 1, true},
        {"same", 0, 0, 1, 1, 0, 0, 1, 1, true},
        {"apart in y only", 0, 0, 2, 2, 0.5f, 3, 1, 1, false},
        {"apart in x only", 0, 0, 2, 2, -3, 0.5f, 1, 1, false},
        {"sliver", 0, 0, 1, 1, 0.999f, 0.999f, 1, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::isCollsionWithRect(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap)
            << c.what;
        // The corner form describes the same rectangles by their min and max corners.
        EXPECT_EQ(MathHelper::isCollsionWithRect({c.x1, c.y1}, {c.x1 + c.w1, c.y1 + c.h1}, {c.x2, c.y2},
                                                 {c.x2 + c.w2, c.y2 + c.h2}),
                  c.overlap)
            << c.what;
    }
}

TEST(MathHelperTest, SplitsDigitsUnitsFirstOrHighestFirst) {
    struct Case {
        int num, posNum;
        bool fromHigh;
        std::vector<int> digits;
    };
    // The result has posNum digits whatever the size of the number: 98765 cut to 3 loses its 9 and
    // 8, and 123 widened to 5 is filled with zeros on the high side. fromHigh only reverses the
    // order. The remainder of a negative number is negative in C++, so -45 gives -4 and -5.
    const Case cases[] = {
        {4567, 2, false, {7, 6}},
        {4567, 2, true, {6, 7}},
        {123, 5, true, {0, 0, 1, 2, 3}},
        {123, 5, false, {3, 2, 1, 0, 0}},
        {98765, 3, true, {7, 6, 5}},
        {-45, 3, true, {0, -4, -5}},
        {0, 1, false, {0}},
        {5, 0, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::SpliteIntNum(c.num, c.posNum, c.fromHigh), c.digits)
            << c.num << " " << c.posNum;
    }
}

TEST(MathHelperTest, VectorArithmeticMinMaxAndSwap) {
    Vector3 out;
    // The result is both returned and written to out, so each call is checked twice; the
    // subtraction overwrites the earlier sum.
    EXPECT_EQ(MathHelper::Vec3Add(out, {1, 2, 3}, {4, 5, 6}), Vector3(5, 7, 9));
    EXPECT_EQ(out, Vector3(5, 7, 9));
    EXPECT_EQ(MathHelper::Vec3Sub(out, {1, 2, 3}, {4, 5, 6}), Vector3(-3, -3, -3));
    EXPECT_EQ(out, Vector3(-3, -3, -3));

    EXPECT_EQ(MathHelper::GetMin(3, -2), -2);
    EXPECT_EQ(MathHelper::GetMax(3, -2), 3);
    // The smallest value stands last and the largest third, so a version that looked only at the
    // first two arguments would fail.
    EXPECT_EQ(MathHelper::GetMin(4, 3, 9, 1), 1);
    EXPECT_EQ(MathHelper::GetMax(4, 3, 9, 1), 9);
    // Each coordinate comes from a different vector.
    EXPECT_EQ(MathHelper::GetMinVec2({0, 5}, {-1, 7}, {3, -2}, {2, 2}), Vector2(-1, -2));
    // x comes from the third vector and y from the second, so the result need not equal any of the
    // inputs.
    EXPECT_EQ(MathHelper::GetMaxVec2({0, 5}, {-1, 7}, {3, -2}, {2, 2}), Vector2(3, 7));

    int a = 1;
    int b = 2;
    MathHelper::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

}  // namespace
}  // namespace canopy
