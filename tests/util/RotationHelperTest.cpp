/*
 * Checks angle arithmetic in degrees, with up as zero and counter-clockwise as the positive sense.
 * Directions become angles, two angles give a turn, and a turn can be shortened to the near way
 * round. These are pure calculations and run without the engine; setting an object's rotation
 * needs a scene and has its own fixture.
 */
#include "util/RotationHelper.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// The two senses add up to 360, except for straight up and for a vector too short to have a
// direction, where both are 0.
TEST(RotationHelperTest, DegreeFromUpInBothTurningSenses) {
    struct Case {
        Vector2 dir;
        float counterClockwise, clockwise;
    };
    const Case cases[] = {
        {{0, 1}, 0, 0},     {{-1, 0}, 90, 270},      {{0, -1}, 180, 180}, {{1, 0}, 270, 90},
        {{-1, 1}, 45, 315}, {{1, 1}, 315, 45},       {{0, 5}, 0, 0},      {{-3, -3}, 135, 225},
        {{0, 0}, 0, 0},     {{1e-7f, -1e-7f}, 0, 0},  // within the zero tolerance
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RotationHelper::getDegreeFromZero(c.dir), c.counterClockwise, 1e-3f)
            << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(RotationHelper::getDegreeFromZero(c.dir, true), c.clockwise, 1e-3f)
            << c.dir.x << "," << c.dir.y;
    }
    // Short but above the tolerance still has a direction.
    EXPECT_NEAR(RotationHelper::getDegreeFromZero({-2e-6f, 0}), 90, 1e-3f);
}

TEST(RotationHelperTest, FaceToRotationIsTheDifferenceOfCounterClockwiseAngles) {
    EXPECT_NEAR(RotationHelper::getFaceToRotation({0, 1}, {-1, 0}), 90, 1e-3f);
    EXPECT_NEAR(RotationHelper::getFaceToRotation({-1, 0}, {0, 1}), -90, 1e-3f);
    EXPECT_NEAR(RotationHelper::getFaceToRotation({1, 0}, {-1, 0}), -180, 1e-3f);
    // The plain difference 270 - 0 is kept and not shortened to -90; that is the job of
    // getNearRotation.
    EXPECT_NEAR(RotationHelper::getFaceToRotation({0, 1}, {1, 0}), 270, 1e-3f);
}

TEST(RotationHelperTest, NearRotationTakesTheShortWay) {
    struct Case {
        float d, near;
    };
    // Values beyond half a turn shift by 360: 270 - 360 = -90 and -190 + 360 = 170. Exactly 180
    // and -180 are equally short either way and stay as they are.
    const Case cases[] = {{270, -90},  {-190, 170}, {180, 180}, {-180, -180},
                          {181, -179}, {90, 90},    {-45, -45}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RotationHelper::getNearRotation(c.d), c.near) << c.d;
    }
}

TEST(RotationHelperTest, RotatesCounterClockwise) {
    struct Case {
        Vector2 start;
        float angle;
        Vector2 rotated;
    };
    const Case cases[] = {
        {{0, 1}, 90, {-1, 0}},
        {{1, 0}, 90, {0, 1}},
        {{1, 0}, -90, {0, -1}},
        {{2, 0}, 180, {-2, 0}},
        {{0, 1}, 45, {-0.70710677f, 0.70710677f}},
        {{3, 4}, 360, {3, 4}},
    };
    for (const Case& c : cases) {
        // A turn by a maps (x, y) to (x cos a - y sin a, x sin a + y cos a), so (0, 1) by 45
        // degrees becomes (-0.707, 0.707).
        const Vector2 r = RotationHelper::RotateVec2(c.start, c.angle);
        EXPECT_NEAR(r.x, c.rotated.x, 1e-5f) << c.angle;
        EXPECT_NEAR(r.y, c.rotated.y, 1e-5f) << c.angle;
    }
    EXPECT_FLOAT_EQ(RotationHelper::Deg2Rad(180), 3.1415927f);
    EXPECT_FLOAT_EQ(RotationHelper::Rad2Deg(1), 57.29578f);
}

class RotationHelperSceneTest : public testing::EngineTest {};

TEST_F(RotationHelperSceneTest, SetRotationReplacesTheWholeLocalRotation) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalEulerAngles({0, 0, 40});
    GameObject& obj = GameObject::Create("obj", &parent.transform());
    // The tilt about x and y is there to show that it is cleared along with the old z angle.
    obj.transform().SetLocalEulerAngles({10, 20, 5});

    RotationHelper::SetRotation(&obj, 30);
    // A world rotation of 30 under a parent at 40 would need a local angle of -10, so 30 here
    // tells the two apart.
    EXPECT_EQ(obj.transform().localEulerAngles(), Vector3(0, 0, 30));
    EXPECT_EQ(parent.transform().localEulerAngles(), Vector3(0, 0, 40));  // local, not world
    RotationHelper::SetRotation(nullptr, 30);                             // no object: nothing
}

}  // namespace
}  // namespace canopy
