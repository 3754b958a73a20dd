#include "util/BezierLine.h"

#include <gtest/gtest.h>

namespace canopy {
namespace {

// The cubic in Bernstein form from its four control points, to check the cached polynomial against.
Vector3 Cubic(Vector3 q0, Vector3 q1, Vector3 q2, Vector3 q3, float t) {
    const float s = 1 - t;
    return q0 * (s * s * s) + q1 * (3 * s * s * t) + q2 * (3 * s * t * t) + q3 * (t * t * t);
}

void ExpectNear(Vector3 actual, Vector3 expected, float t) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << "t " << t;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << "t " << t;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << "t " << t;
}

TEST(BezierLineTest, HandlesAreRelativeToTheirEndPoints) {
    BezierLine line({0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {2, 0, 0});
    ExpectNear(line.GetPointAtTime(0), {0, 0, 0}, 0);
    ExpectNear(line.GetPointAtTime(1), {2, 0, 0}, 1);
    // Control points (0, 1) = p0 + p1 and (2, 1) = p3 + p2.
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        ExpectNear(line.GetPointAtTime(t), Cubic({0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}, t), t);
    }
    EXPECT_FLOAT_EQ(line.Cx, 0);
    EXPECT_FLOAT_EQ(line.Cy, 3);
}

TEST(BezierLineTest, MovedPointsAreNoticedOnTheNextEvaluation) {
    BezierLine line({1, 1, 1}, {1, 0, 0}, {-1, 0, 0}, {4, 1, 1});
    ExpectNear(line.GetPointAtTime(1), {4, 1, 1}, 1);
    EXPECT_EQ(line.b3, Vector3(4, 1, 1));

    line.p3 = {4, 5, 1};
    ExpectNear(line.GetPointAtTime(1), {4, 5, 1}, 1);
    line.p1 = {0, 2, 0};
    ExpectNear(line.GetPointAtTime(0.5f), Cubic({1, 1, 1}, {1, 3, 1}, {3, 5, 1}, {4, 5, 1}, 0.5f), 0.5f);
    EXPECT_EQ(line.b1, Vector3(0, 2, 0));
}

TEST(BezierLineTest, AllZeroPointsNeedNoComputation) {
    // The cache starts at zero, so an all-zero curve matches it and keeps zero coefficients.
    BezierLine line({}, {}, {}, {});
    ExpectNear(line.GetPointAtTime(0.4f), {0, 0, 0}, 0.4f);
    line.p0 = {1, 0, 0};
    ExpectNear(line.GetPointAtTime(0), {1, 0, 0}, 0);
    ExpectNear(line.GetPointAtTime(1), {0, 0, 0}, 1);
}

}  // namespace
}  // namespace canopy
