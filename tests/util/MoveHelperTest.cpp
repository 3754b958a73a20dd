/*
 * Checks a single movement step, where speed is the greatest distance covered and the target is
 * never overshot.
 */
#include "util/MoveHelper.h"

#include <gtest/gtest.h>

namespace canopy {
namespace {

TEST(MoveHelperTest, StepsTowardTheTargetOrLandsOnIt) {
    struct Case {
        Vector2 now, target;
        float speed;
        Vector2 next;
    };
    // (0, 0) to (3, 4) is 5 long, so speed 1 gives (3/5, 4/5). Starting on the target leaves no
    // direction to normalise.
    const Case cases[] = {
        {{0, 0}, {3, 4}, 10, {3, 4}},        {{0, 0}, {3, 4}, 1, {0.6f, 0.8f}},
        {{0, 0}, {3, 4}, 5, {3, 4}},          // exactly the distance
        {{1, 1}, {1, -3}, 2.5f, {1, -1.5f}},  // downward
        {{-2, 0}, {-8, 0}, 0, {-2, 0}},       // no speed, no move
        {{2, 2}, {2, 2}, 0, {2, 2}},          // already there
    };
    for (const Case& c : cases) {
        const Vector2 p = MoveHelper::GetNextPos(c.now, c.target, c.speed);
        EXPECT_NEAR(p.x, c.next.x, 1e-5f) << c.speed;
        EXPECT_NEAR(p.y, c.next.y, 1e-5f) << c.speed;
    }
}

}  // namespace
}  // namespace canopy
