// The aim's press, drag and release on their own, and what a hit is worth: the rules the duel's
// controller leans on, without a scene.
#include "game/duel/AimGesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/duel/DuelScoring.h"

namespace canopy {
namespace {

// A shot needs two things: a followed point more than 20 pixels from the press, and a release away
// from it. The diagonal case passes because 15 and 15 make about 21.2 pixels. After a drag,
// letting go 1 pixel from the press cancels, while 40 pixels away shoots.
TEST(AimGestureTest, OnlyAPressDraggedPastTwentyPixelsAndLetGoAwayFromItShoots) {
    struct Case {
        const char* what;
        std::vector<Vector3> path;  // where the held press is seen, in order
        Vector3 release;
        bool shoots;
    };
    const Vector3 at{100, 100, 0};
    for (const Case& c : {
             Case{"a tap", {}, at, false},
             Case{"exactly 20 pixels is not yet a drag", {{120, 100, 0}}, {120, 100, 0}, false},
             Case{"21 pixels and let go there", {{121, 100, 0}}, {121, 100, 0}, true},
             Case{"a diagonal drag", {{115, 115, 0}}, {115, 115, 0}, true},
             Case{"dragged, then slid back to the press",
                  {{150, 100, 0}, {101, 100, 0}},
                  {101, 100, 0},
                  false},
             Case{"dragged out and back out again", {{150, 100, 0}, {101, 100, 0}}, {100, 60, 0}, true},
             Case{"let go far away without a drag seen", {}, {200, 100, 0}, false},
         }) {
        SCOPED_TRACE(c.what);
        AimGesture aim;
        // Hold takes no position, so the press point is set first; drag distance is measured from
        // it.
        aim.pressAt = at;
        aim.Hold();
        // An empty path means Follow is never called, so even a release 100 pixels away does not
        // shoot.
        for (const Vector3 p : c.path) {
            aim.Follow(p);
        }
        EXPECT_EQ(aim.LetGo(c.release), c.shoots);
        EXPECT_FALSE(aim.down) << "the press is over either way";
    }
}

TEST(AimGestureTest, ANewPressStartsUndraggedAndADropEndsOnlyAHeldOne) {
    AimGesture aim;
    EXPECT_FALSE(aim.Drop()) << "nothing held";
    aim.pressAt = {0, 0, 0};
    aim.Hold();
    aim.Follow({50, 0, 0});
    ASSERT_TRUE(aim.LetGo({50, 0, 0}));
    aim.pressAt = {10, 10, 0};
    aim.Hold();
    EXPECT_FALSE(aim.drag) << "the last shot's drag does not carry over";
    EXPECT_FALSE(aim.LetGo({12, 10, 0}));
    // pressAt is still {10, 10, 0}, so the next point is 80 pixels away and counts as a drag.
    aim.Hold();
    aim.Follow({90, 10, 0});
    EXPECT_TRUE(aim.Drop());
    EXPECT_FALSE(aim.down || aim.drag);
    aim.Follow({200, 10, 0});
    EXPECT_FALSE(aim.drag) << "a dropped press follows nothing";
}

// Without the boss a hit is worth the level; at level 7 the boss gives 3 instead. A head hit
// doubles either: level 4 gives 8, the boss 6.
TEST(DuelScoringTest, PointsFollowTheLevelTheBossAndTheHead) {
    struct Case {
        bool boss;
        bool head;
        int level;
        int points;
    };
    for (const Case c : {Case{false, false, 1, 1}, Case{false, true, 4, 8}, Case{false, false, 9, 9},
                         Case{true, false, 7, 3}, Case{true, true, 7, 6}}) {
        EXPECT_EQ(DuelScoring::PointsOf(c.boss, c.head, c.level), c.points)
            << "boss " << c.boss << " head " << c.head << " level " << c.level;
    }
}

}  // namespace
}  // namespace canopy
