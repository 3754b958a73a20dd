/*
 * Evaluates curves with no, one, two, three and five control points at chosen parameters and
 * compares the results with values worked out from the binomial weights.
 */
#include "util/Bezier.h"

#include <gtest/gtest.h>

namespace canopy {
namespace {

// The tolerance is absolute and applies to each axis; t goes into the message because one test
// calls this for several parameters.
void ExpectNear(Vector3 actual, Vector3 expected, float t) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << "t " << t;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << "t " << t;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << "t " << t;
}

TEST(BezierTest, QuadraticAndQuarticPoints) {
    const Bezier quadratic({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ExpectNear(quadratic.GetPoint(0.5f), {1, 1, 0}, 0.5f);
    ExpectNear(quadratic.GetPoint(0), {0, 0, 0}, 0);
    ExpectNear(quadratic.GetPoint(1), {2, 0, 0}, 1);
    // Not clamped: at t = 2 the weights are 1, -4, 4.
    ExpectNear(quadratic.GetPoint(2), {4, -8, 0}, 2);

    // Five points with a distinct value per axis, so each weight 1, 4, 6, 4, 1 (over 16) shows.
    const Bezier quartic({{0, 0, 1}, {1, 0, 0}, {2, 4, 0}, {3, 0, 0}, {4, 0, 16}});
    ExpectNear(quartic.GetPoint(0), {0, 0, 1}, 0);
    ExpectNear(quartic.GetPoint(1), {4, 0, 16}, 1);
    ExpectNear(quartic.GetPoint(0.5f), {(4 + 12 + 12 + 4) / 16.0f, 24 / 16.0f, (1 + 16) / 16.0f}, 0.5f);
    // t = 0.25: y = 6 (0.75^2)(0.25^2) 4.
    EXPECT_NEAR(quartic.GetPoint(0.25f).y, 6 * 0.5625f * 0.0625f * 4, 1e-5f);
}

TEST(BezierTest, DegenerateCurves) {
    // With no control points there is nothing to weigh and the result is the zero vector. A single
    // point has weight 1 whatever t is.
    const Bezier none({});
    ExpectNear(none.GetPoint(0.3f), {0, 0, 0}, 0.3f);
    const Bezier single({{2, -1, 5}});
    ExpectNear(single.GetPoint(0), {2, -1, 5}, 0);
    ExpectNear(single.GetPoint(0.7f), {2, -1, 5}, 0.7f);
    const Bezier line({{0, 0, 0}, {10, 20, 0}});
    // Two points give plain interpolation: 0.3 of (10, 20) is (3, 6).
    ExpectNear(line.GetPoint(0.3f), {3, 6, 0}, 0.3f);
}

}  // namespace
}  // namespace canopy
