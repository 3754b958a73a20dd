// The motion and decoration components over frames of known length, and the direction helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/AutoDestroy.h"
#include "effects/AutoMove.h"
#include "effects/AutoRotation.h"
#include "effects/DirRotation.h"
#include "effects/DirSettingCompent.h"
#include "effects/FontFly.h"
#include "effects/SortTailRender.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/TrailRenderer.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using MotionTest = testing::EngineTest;

// Starts off the path at x = 50, so the first leg is a move to the first point rather than a jump.
// A leg takes 1 s and a pause 0.5 s, so a full round is 3 s: x is 0 at 1 s, at 4 s and at 7 s.
TEST_F(MotionTest, AutoMoveWalksItsLoopWithPausesAndNeverStops) {
    GameObject& go = GameObject::Create("mover");
    go.transform().SetLocalPosition({50, 0, 3});
    auto& move = go.AddComponent<AutoMove>();
    move.posList = {{0, 0}, {100, 0}};
    move.oneMoveDruation = 1;
    move.oneMoveWaiteTime = 0.5f;
    // A quarter of a second is exact in a float, so legs and pauses end right on a frame.
    constexpr float dt = 0.25f;
    auto x = [&] { return go.transform().localPosition().x; };
    // (seconds since the start, expected x): halfway to (0, 0), there at 1 s, waiting until 1.5 s,
    // at (100, 0) at 2.5 s, waiting, back at (0, 0) at 4 s, and round again.
    const struct {
        float t, x;
    } timeline[] = {{0.5f, 25}, {1.0f, 0}, {1.25f, 0}, {1.5f, 0},  {2.0f, 50},  {2.5f, 100}, {3.0f, 100},
                    {3.5f, 50}, {4.0f, 0}, {4.5f, 0},  {5.0f, 50}, {5.5f, 100}, {7.0f, 0}};
    float t = 0;
    for (const auto& step : timeline) {
        // Runs as many frames as the next entry needs. The small margin keeps rounding from adding
        // one frame too many.
        while (t < step.t - 1e-4f) {
            Tick(1, dt);
            t += dt;
        }
        EXPECT_FLOAT_EQ(x(), step.x) << "at " << t << " s";
    }
    // The object began with z = 3; the points have only x and y, and moving to them sets z to 0.
    EXPECT_FLOAT_EQ(go.transform().localPosition().z, 0);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, 0);

    // An index outside the list (set in the editor) starts the loop at its first point.
    for (const std::int32_t index : {5, -1}) {
        SCOPED_TRACE(index);
        GameObject& other = GameObject::Create("stray");
        auto& stray = other.AddComponent<AutoMove>();
        stray.posList = {{10, 0}, {100, 0}};
        stray.PosIndex = index;
        // One long frame reaches the first target. It must be x = 10: neither index may be used to
        // read the list, and the second point would have given a different x.
        Tick(1, 1.0f);
        EXPECT_FLOAT_EQ(other.transform().localPosition().x, 10);
    }
}

TEST_F(MotionTest, AutoRotationSpinsAfterItsDelayAndStepsWithPauses) {
    GameObject& spinner = GameObject::Create("spinner");
    auto& spin = spinner.AddComponent<AutoRotation>();
    // Degrees for each frame, not for each second: three turning frames give 3 * -5 = -15 whatever
    // their length. The angle is read back signed, not wrapped to 345.
    spin.rotate = -5;
    spin.delayTime = 0.5f;
    // These two frames use up the 0.5 s delay exactly, and the frame that uses it up does not turn
    // yet.
    Tick(2, 0.25f);
    EXPECT_FLOAT_EQ(spinner.transform().localEulerAngles().z, 0) << "still waiting";
    Tick(3, 0.25f);
    EXPECT_FLOAT_EQ(spinner.transform().localEulerAngles().z, -15) << "per frame, whatever its length";

    GameObject& stepper = GameObject::Create("stepper");
    auto& step = stepper.AddComponent<AutoRotation>();
    step.IsWaitRotate = true;
    step.rotate = 5;
    // A step of 12 degrees at 5 a frame is cut short on its third frame: 5, 10, then 12 rather
    // than 15. The next step starts from 12 and so ends at exactly 24, without drift.
    step.MoveRoate = 12;
    step.WaitRotateLastTime = 1;
    auto z = [&] { return stepper.transform().localEulerAngles().z; };
    std::vector<float> angles;
    for (int frame = 0; frame < 10; ++frame) {
        Tick(1, 0.25f);
        angles.push_back(z());
    }
    // 5, 5, 2 degrees, a pause of four quarter-seconds (the step restarts on the fourth), again.
    const std::vector<float> expected = {5, 10, 12, 12, 12, 12, 12, 17, 22, 24};
    EXPECT_EQ(angles, expected);
}

// In the first case 5 + 5 lands on 10 exactly, and the pause must begin there without an extra
// frame of turning. The others check that a remainder below one degree is kept and that a negative
// turn stops at -12 although the step is given as 12.
TEST_F(MotionTest, AStepThatLandsOnItsAnglePausesAndSmallOrNegativeTurnsKeepTheirSign) {
    struct Case {
        float rotate, step;
        std::vector<float> angles;  // after each frame of 0.25 s, with a pause of 0.5 s
    };
    const Case cases[] = {
        {5, 10, {5, 10, 10, 10, 15, 20}},
        {0.5f, 1.2f, {0.5f, 1, 1.2f, 1.2f, 1.2f, 1.7f}},
        {-5, 12, {-5, -10, -12, -12, -12, -17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        GameObject& go = GameObject::Create("stepper");
        auto& step = go.AddComponent<AutoRotation>();
        step.IsWaitRotate = true;
        step.rotate = c.rotate;
        step.MoveRoate = c.step;
        // Two frames of pause. In the first case frames 3 and 4 hold 10 and frame 5 turns on to
        // 15.
        step.WaitRotateLastTime = 0.5f;
        for (std::size_t frame = 0; frame < c.angles.size(); ++frame) {
            Tick(1, 0.25f);
            EXPECT_NEAR(go.transform().localEulerAngles().z, c.angles[frame], 1e-4f) << "frame " << frame;
        }
    }
}

TEST_F(MotionTest, AutoDestroyRemovesItsObjectAfterItsTime) {
    GameObject& go = GameObject::Create("short-lived");
    go.AddComponent<AutoDestroy>().destroyTime = 1;
    // Compares equal to null once the object is destroyed, so it can be asked after the object is
    // gone, which the plain reference could not.
    const Ref<GameObject> ref(&go);
    // Three frames make 0.75 s, short of the limit; the fourth reaches 1 s and the object goes in
    // that frame.
    Tick(3, 0.25f);
    EXPECT_NE(ref, nullptr);
    Tick(1, 0.25f);
    EXPECT_EQ(ref, nullptr);
}

// The text rises 5 units a frame for 24 frames, 120 in all, so it goes from y = 10 to 130. Frame
// 23 is the last one checked before the end, at 125.
TEST_F(MotionTest, FontFlyRisesItsLengthThenRemovesItself) {
    GameObject& go = GameObject::Create("text");
    go.transform().SetPosition({3, 10, 0});
    go.AddComponent<FontFly>();
    Tick(23);
    EXPECT_FLOAT_EQ(go.transform().position().y, 10 + 23 * 5);
    EXPECT_NE(go.GetComponent<FontFly>(), nullptr);
    Tick();
    EXPECT_FLOAT_EQ(go.transform().position().y, 130);
    // Further frames would raise the text again if the component were still at work.
    Tick(5);
    EXPECT_EQ(go.GetComponent<FontFly>(), nullptr) << "removed after 24 frames";
    EXPECT_FLOAT_EQ(go.transform().position().y, 130) << "and the object stays where it is";
    EXPECT_FLOAT_EQ(go.transform().position().x, 3);
}

// Covers three set-ups: a trail on the component's own object, one on another object named by
// TailObject, and none at all, which must end in a warning and not stop the others.
TEST_F(MotionTest, SortTailRenderPutsTheTrailOfItsTargetOnTheLayer) {
    GameObject& own = GameObject::Create("own");
    auto& ownTrail = own.AddComponent<TrailRenderer>();
    own.AddComponent<SortTailRender>().SortLayerName = "Effect";
    GameObject& tail = GameObject::Create("tail");
    auto& tailTrail = tail.AddComponent<TrailRenderer>();
    GameObject& setter = GameObject::Create("setter");
    auto& sort = setter.AddComponent<SortTailRender>();
    sort.SortLayerName = "Character";
    sort.TailObject = Ref<GameObject>(&tail);
    GameObject& bare = GameObject::Create("bare");
    bare.AddComponent<SortTailRender>().SortLayerName = "Effect";
    // Has to exist before the frame, since the warning is logged while it runs.
    LogCapture log;
    Tick();
    EXPECT_EQ(ownTrail.sortingLayerName(), "Effect");
    EXPECT_EQ(tailTrail.sortingLayerName(), "Character");
    EXPECT_TRUE(log.Contains("SortTailRender: bare has no trail renderer", LogLevel::Warning));
}

// Both results are measured once and then kept, so the order of the calls matters: GetDir uses the
// stored start, which is still the origin until GetStartPos has been called.
TEST_F(MotionTest, DirSettingCompentMeasuresOnceInDesignPixels) {
    GameObject& start = GameObject::Create("start");
    start.transform().SetPosition({1, 1, 0});
    GameObject& towards = GameObject::Create("towards");
    towards.transform().SetPosition({4, 5, 0});
    auto& dir = GameObject::Create("dir").AddComponent<DirSettingCompent>();
    dir.StartPosObject = Ref<GameObject>(&start);
    dir.DirPosObject = Ref<GameObject>(&towards);

    // Before GetStartPos the direction is measured from the origin, and kept.
    const Vector2 early = dir.GetDir();
    // From the origin to (4, 5): the length is about 6.403, which gives 4 / 6.403 = 0.6247 and 5 /
    // 6.403 = 0.7809.
    EXPECT_NEAR(early.x, 0.6247f, 1e-4f);
    EXPECT_NEAR(early.y, 0.7809f, 1e-4f);
    // A zero direction counts as not measured yet, so clearing it lets the next GetDir measure
    // again, now from the real start: (3, 4) / 5 = (0.6, 0.8).
    dir.direction = {};
    EXPECT_FLOAT_EQ(dir.GetStartPos().x, 100) << "design pixels: 100 a world unit";
    const Vector2 d = dir.GetDir();
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    // After this move a fresh measurement would give a start x of -200 and a direction straight
    // up, so the old values below can only be the kept ones.
    start.transform().SetPosition({-2, 0, 0});
    towards.transform().SetPosition({-2, 9, 0});
    EXPECT_FLOAT_EQ(dir.GetStartPos().x, 100) << "kept";
    EXPECT_FLOAT_EQ(dir.GetDir().x, 0.6f) << "kept";

    auto& unset = GameObject::Create("unset").AddComponent<DirSettingCompent>();
    EXPECT_THROW((void)unset.GetStartPos(), std::logic_error);
}

TEST(DirRotationTest, NextDirectionsAndAngles) {
    // Stands for a direction outside the four handled ones; it must map to itself and to an angle
    // of 0.
    const Dir4 other = static_cast<Dir4>(7);
    const struct {
        Dir4 dir, next;
        // The angle of each direction from up, going clockwise through right, down and left and
        // written as a turn in the negative sense.
        float offset;
    } table[] = {{Dir4::up, Dir4::right, 0},
                 {Dir4::right, Dir4::down, -270},
                 {Dir4::down, Dir4::left, -180},
                 {Dir4::left, Dir4::up, -90},
                 {other, other, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.dir));
        EXPECT_EQ(DirRotation::GetNextDir(row.dir), row.next);
        EXPECT_FLOAT_EQ(DirRotation::GetRotationOffsetFromUP(row.dir), row.offset);
    }
    // The offset of the second direction minus that of the first: down - left = -180 - (-90) =
    // -90, and up - right = 0 - (-270) = 270. The result is not brought into a half turn.
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::left, Dir4::down), -90);
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::right, Dir4::up), 270);
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::down, Dir4::right), -90);
    // Subtracting offsets would give -90 here, so an unknown direction on either side has to be
    // caught before the subtraction.
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(other, Dir4::left), 0);
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::up, other), 0);
}

}  // namespace
}  // namespace canopy
