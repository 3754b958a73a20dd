// The shot that reaches a point, from the arrow's flight rule, checked against the steps the arrow
// really flies.
#include "game/duel/AimSolver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace canopy {
namespace {

// Flies the arrow's own steps and returns its height when it has covered dx.
float FlownHeight(float dx, float elevation, float speed, float gravity, float step) {
    const float vx = speed * std::cos(elevation);
    const float vy = speed * std::sin(elevation);
    float x = 0;
    float y = 0;
    float t = 0;
    float prevX = 0;
    float prevY = 0;
    while (x < dx) {
        prevX = x;
        prevY = y;
        t += step;
        x += vx * step;
        y += (vy + gravity * t) * step;
    }
    const float f = (dx - prevX) / (x - prevX);
    return prevY + (y - prevY) * f;
}

TEST(AimSolverTest, TheChosenElevationFliesTheArrowThroughTheTarget) {
    struct Case {
        float dx, dy, speed;
    };
    const Case cases[] = {
        {3.5f, 0.8f, 15.0f}, {5.8f, -1.2f, 14.6f}, {2.0f, 2.5f, 15.2f}, {6.5f, 1.5f, 14.6f}};
    for (const Case& c : cases) {
        const AimSolution aim = AimSolver::Solve(c.dx, c.dy, c.speed, -10.0f, 0.02f, 1.3962634f);
        ASSERT_TRUE(aim.reachable) << c.dx << " " << c.dy;
        EXPECT_NEAR(FlownHeight(c.dx, aim.elevation, c.speed, -10.0f, 0.02f), c.dy, 0.03f)
            << c.dx << " " << c.dy;
        // The lower arc: a little less elevation falls short.
        EXPECT_LT(FlownHeight(c.dx, aim.elevation - 0.02f, c.speed, -10.0f, 0.02f), c.dy);
    }
    // Out of reach: the elevation that comes highest at the target's distance.
    const AimSolution far = AimSolver::Solve(40.0f, 0.0f, 10.0f, -10.0f, 0.02f, 1.3962634f);
    EXPECT_FALSE(far.reachable);
    const float best = AimSolver::HeightAt(40.0f, far.elevation, 10.0f, -10.0f, 0.02f);
    for (float e : {-0.5f, 0.0f, 0.2f, 0.3f, 0.785f, 1.2f}) {
        EXPECT_GE(best + 1e-3f, AimSolver::HeightAt(40.0f, e, 10.0f, -10.0f, 0.02f)) << e;
    }
}

}  // namespace
}  // namespace canopy
