// What a hit and the enemy's answer feel like: a hit holds the world still for a few frames (a head
// shot longer than a body hit) and shakes the view, which comes back exactly where it was; the
// answering arrow flies in slow motion until it strikes, and time runs at full speed again after.
// With reduced motion the view never moves and the answer flies at full speed.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/duel/DuelFeel.h"
#include "game/flow/GameSettings.h"
#include "platform/core/Time.h"

namespace canopy::testing {
namespace {

class DuelFeelTest : public FlowTest {
protected:
    Vector3 CameraAt() const { return camera_->transform().position(); }
};

TEST_F(DuelFeelTest, AHitHoldsTheWorldForAFewFramesAndShakesTheViewBackToItsPlace) {
    BuildScene();
    Enter();
    const Vector3 home = CameraAt();
    int stops[2] = {0, 0};
    const char* zones[2] = {"Body", "Head"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(zones[i]);
        Hit(zones[i]);
        EXPECT_LT(Time::timeScale, 0.1f) << "the world stands still at the hit";
        bool shook = false;
        stops[i] = FramesUntil(
            [&] {
                const Vector3 at = CameraAt();
                shook = shook || at.x != home.x || at.y != home.y;
                return Time::timeScale == 1;
            },
            30);
        Tick(20);  // the shake is over
        EXPECT_TRUE(shook) << "the view shook";
        EXPECT_EQ(CameraAt().x, home.x);
        EXPECT_EQ(CameraAt().y, home.y);
        EXPECT_EQ(CameraAt().z, home.z);
        ASSERT_TRUE(WaitCanShoot());
    }
    EXPECT_GE(stops[0], 2) << "a few frames, not one";
    EXPECT_LE(stops[1], 8) << "a few frames, not a pause";
    EXPECT_GT(stops[1], stops[0]) << "a head shot holds longer than a body hit";
}

TEST_F(DuelFeelTest, TheAnswerFliesInSlowMotionUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        BuildScene();
        GameSettings::SetReducedMotion(reduced);
        bool loosed = false;
        bool struck = false;
        float slowest = 1;
        game_->Signals.AnswerLoosed.Add(Callback<>::FromLambda([&] { loosed = true; }));
        game_->Signals.HeroStruck.Add(Callback<>::FromLambda([&] { struck = true; }));
        Enter();
        Hit("Body");
        ASSERT_TRUE(WaitCanShoot());
        const Vector3 home = CameraAt();
        bool moved = false;
        ShootMiss();
        int flight = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                moved = moved || CameraAt().x != home.x || CameraAt().y != home.y;
                if (loosed && !struck) {
                    slowest = std::min(slowest, Time::timeScale);
                    ++flight;
                }
                return struck;
            },
            12.0f))
            << "the answer never struck";
        Tick();
        EXPECT_EQ(Time::timeScale, 1) << "full speed once the hero is struck";
        Tick(20);
        moved = moved || CameraAt().x != home.x || CameraAt().y != home.y;
        EXPECT_GT(flight, 0);
        if (reduced) {
            EXPECT_EQ(slowest, 1) << "no slow motion";
            EXPECT_FALSE(moved) << "no shake";
        } else {
            EXPECT_LT(slowest, 0.5f) << "the arrow comes slowly";
            EXPECT_GT(slowest, 0.1f) << "slowly, not frozen";
            EXPECT_TRUE(moved) << "the blow shakes the view";
        }
        EXPECT_EQ(CameraAt().x, home.x);
        EXPECT_EQ(CameraAt().y, home.y);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace canopy::testing
