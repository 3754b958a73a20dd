// Arrow flight: the fixed-step integration, launch velocity, the play area and the fire trail.
#include <cmath>
#include <string>

#include "DuelFixture.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy::testing {
namespace {

class ArrowTest : public DuelTest {};

// Gravity is added to the velocity before the position moves, so after n steps the drop is gravity
// * step² * n(n+1)/2, not the half g t² of continuous flight. With gravity -10 and n = 12 that is
// -10 * 0.0004 * 78 = -0.312.
TEST_F(ArrowTest, AfterNStepsTheArrowIsWhereTheClosedFormPutsIt) {
    struct Case {
        float angle;
        bool flipx;
        float power;
        float gravity;
    };
    // The cases cover both facings, rising and falling launches, and weak and strong gravity. The
    // fastest one covers 18 * cos(10°) * 0.24, about 4.25 units, and so stays inside the side
    // edge.
    for (const Case c : {Case{30, false, 10, -10}, Case{-30, true, 10, -10}, Case{55, false, 14, -25},
                         Case{10, true, 18, -4}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + (c.flipx ? " left" : " right"));
        camera_->SetOrthographicSize(8.0f);  // |x| < 5: room for 12 steps of the fastest case
        const Vector3 start{0, -2, 0};
        ArrowScript& arrow = MakeArrow(start, c.gravity);
        arrow.ShootStart(c.angle, c.flipx, c.power, true, 0);
        // Copied at launch, because the expected values below are all computed from the starting
        // velocity.
        const Vector3 v = arrow.MoveSpeed;
        const Ref<GameObject> o = arrow.gameObject();
        for (int n = 1; n <= 12; ++n) {
            Steps(1);
            ASSERT_NE(o, nullptr);
            const float t = kStep * static_cast<float>(n);
            const Vector3 p = o->transform().position();
            EXPECT_NEAR(p.x, start.x + v.x * t, 1e-4f);
            EXPECT_NEAR(p.y,
                        start.y + v.y * t + c.gravity * kStep * kStep * static_cast<float>(n * (n + 1)) / 2,
                        1e-4f);
            // Pointed along the velocity it moves with at this step.
            const float vy = v.y + c.gravity * t;
            // Plain atan, not atan2, keeps the angle within 90 degrees of level for both facings,
            // since the mirrored sprite already accounts for the direction. For the -30 left shot
            // the first step gives atan(4.8 / -8.66), about -29 degrees.
            EXPECT_NEAR(arrow.currentAngle.z, std::atan(vy / v.x) * 57.29578f, 1e-3f);
            EXPECT_FLOAT_EQ(o->transform().eulerAngles().z, arrow.currentAngle.z);
            EXPECT_NEAR(arrow.dTime, t, 1e-5f);
        }
        Object::DestroyImmediate(o.get());
    }
}

// Both velocity components are multiplied by the facing. A left shot at -30 gives x = -cos(-30°) *
// 10 = -8.66 and y = -sin(-30°) * 10 = +5, so a left-facing arrow climbs on a negative angle.
TEST_F(ArrowTest, LaunchVelocityTurnsTheFacingByTheAngle) {
    ArrowScript& right = MakeArrow({0, 0, 0});
    right.ShootStart(30, false, 10, true, 0);
    EXPECT_NEAR(right.MoveSpeed.x, 8.660254f, 1e-5f);
    EXPECT_NEAR(right.MoveSpeed.y, 5.0f, 1e-5f);
    EXPECT_FALSE(right.transform().Find("Arrow")->gameObject().GetComponent<SpriteRenderer>()->flipX());

    ArrowScript& left = MakeArrow({0, 0, 0});
    left.ShootStart(-30, true, 10, false, 0);
    EXPECT_NEAR(left.MoveSpeed.x, -8.660254f, 1e-5f);
    EXPECT_NEAR(left.MoveSpeed.y, 5.0f, 1e-5f);
    EXPECT_TRUE(left.transform().Find("Arrow")->gameObject().GetComponent<SpriteRenderer>()->flipX());
    EXPECT_TRUE(left.IsShootStarted);
    EXPECT_FALSE(left.IsBelongLeading);
}

// The expected edges fit width = size * 9/16 + 0.5 and height = size + 0.5: size 6.4 gives 3.6 +
// 0.5 = 4.1 and 6.9, size 8 gives 4.5 + 0.5 = 5.0 and 8.5.
TEST_F(ArrowTest, ThePlayAreaIsFixedAtLaunchFromTheCameraSize) {
    struct Case {
        float size;
        float width;
        float height;
    };
    for (const Case c : {Case{6.4f, 4.1f, 6.9f}, Case{8.0f, 5.0f, 8.5f}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        camera_->SetOrthographicSize(c.size);
        ArrowScript& arrow = MakeArrow({0, 0, 0});
        arrow.ShootStart(0, false, 1, false, 0);
        EXPECT_NEAR(arrow.Width, c.width, 1e-5f);
        EXPECT_NEAR(arrow.Height, c.height, 1e-5f);
        camera_->SetOrthographicSize(20);  // a later zoom does not move the edges of this arrow's area
        Object::DestroyImmediate(arrow.gameObject());

        // Horizontal shots right and left, at 10 units a second (0.2 a step) without gravity,
        // leave exactly at the first step that reaches the side edge.
        for (const bool flip : {false, true}) {
            // The size must be back in place before ShootStart, which fixes the edges; the zoom to
            // 20 that follows would otherwise widen the area and keep the arrow alive.
            camera_->SetOrthographicSize(c.size);
            // Starts 0.9 inside the edge: four steps of 0.2 leave 0.1 to go, and the fifth ends
            // 0.1 beyond it. Keeping that margin on both sides stops rounding from deciding the
            // result.
            ArrowScript& flier = MakeArrow({flip ? -(c.width - 0.9f) : c.width - 0.9f, 0, 0}, 0.0f);
            flier.ShootStart(0, flip, 10, false, 0);
            camera_->SetOrthographicSize(20);
            const Ref<GameObject> o = flier.gameObject();
            Steps(4);
            ASSERT_NE(o, nullptr) << "0.1 short of the edge";
            EXPECT_LT(std::fabs(o->transform().position().x), c.width);
            Steps(1);
            EXPECT_EQ(o, nullptr) << "past the edge after the fifth step";
        }
        camera_->SetOrthographicSize(c.size);
        // Starts 0.1 above the lower edge, so one step of 0.08 ends 0.02 short of it and the
        // second 0.06 past it.
        ArrowScript& faller = MakeArrow({0, -(c.height - 0.1f), 0}, 0.0f);
        faller.ShootStart(-90, false, 4, false, 0);  // 0.08 down per step
        const Ref<GameObject> f = faller.gameObject();
        Steps(1);
        ASSERT_NE(f, nullptr);
        Steps(1);
        EXPECT_EQ(f, nullptr) << "below the lower edge";
    }
    EXPECT_EQ(Count(EventName::ShootFail), 0) << "enemy arrows leave without a word";
}

// Shows that the upper edge does not end a flight. In fixed steps the arrow tops out at 7.08,
// above the 6.9 at which it would be removed below, and it crosses -6.9 on step 144, well within
// the 280 steps allowed.
TEST_F(ArrowTest, AnArrowMayRiseOutOfViewAndFallBack) {
    ArrowScript& arrow = MakeArrow({0, 0, 0}, -10.0f);
    arrow.ShootStart(90, false, 12, true, 0);  // peak at 7.2, above the 6.4 half height
    const Ref<GameObject> o = arrow.gameObject();
    float peak = 0;
    for (int i = 0; i < 80 && o != nullptr; ++i) {
        Steps(1);
        // Checked again because the arrow can be destroyed inside the step just run.
        if (o != nullptr) {
            peak = std::fmax(peak, o->transform().position().y);
        }
    }
    EXPECT_GT(peak, 6.9f);
    Steps(200);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(Count(EventName::ShootFail), 1);
}

TEST_F(ArrowTest, PowerZeroFallsStraightDownAndIsAMiss) {
    ArrowScript& arrow = MakeArrow({1.5f, 0, 0});
    arrow.ShootStart(30, false, 0, true, 0);
    const Ref<GameObject> o = arrow.gameObject();
    Steps(1);
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(arrow.currentAngle.z, -90.0f) << "points straight down from its first step";
    EXPECT_EQ(o->transform().position().x, 1.5f);
    EXPECT_LT(o->transform().position().y, 0.0f);
    EXPECT_EQ(Count(EventName::ShootFail), 0);

    // y after n steps: -10 * 0.0004 * n(n+1)/2 = -0.002 n(n+1); -6.844 at n = 58, -7.08 at 59.
    Steps(57);
    // 58 steps are flown here, 1 + 57, leaving the arrow 0.056 above the lower edge at -6.9; the
    // next step takes it past.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform().position().x, 1.5f);
    Steps(1);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(Count(EventName::ShootFail), 1) << "reported once, as the hero's miss";
}

// A run of 2 picks the first trail and each further hit the next one, stopping at the last: run 3
// takes index 1, runs 4 and 7 both take index 2. Runs below 2 have none, and neither does an enemy
// arrow, whatever its run.
TEST_F(ArrowTest, HeadShotRunsCarryTheirTrailOnTheHerosArrowsOnly) {
    std::vector<Ref<GameObject>> trails;
    for (int i = 0; i < 3; ++i) {
        GameObject& t = Resources::TemplateScene().CreateGameObject("Fire" + std::to_string(i));
        trails.emplace_back(t);
    }
    struct Case {
        int shootnum;
        bool hero;
        const char* trail;  // nullptr: none
    };
    for (const Case c :
         {Case{0, true, nullptr}, Case{1, true, nullptr}, Case{2, true, "Fire0"}, Case{3, true, "Fire1"},
          Case{4, true, "Fire2"}, Case{7, true, "Fire2"}, Case{5, false, nullptr}}) {
        SCOPED_TRACE("run " + std::to_string(c.shootnum));
        ArrowScript& arrow = MakeArrow({0, 0, 0});
        arrow.FirePrefabList = trails;
        arrow.ShootStart(20, false, 10, c.hero, c.shootnum);
        if (c.trail == nullptr) {
            EXPECT_EQ(arrow.FireRender, nullptr);
        } else {
            ASSERT_NE(arrow.FireRender, nullptr);
            // The suffix shows that the trail is an instance of the template, so destroying the
            // arrow leaves the template usable for the next case.
            EXPECT_EQ(arrow.FireRender->name, std::string(c.trail) + "(Clone)");
            EXPECT_EQ(arrow.FireRender->transform().parent(), &arrow.transform());
            EXPECT_EQ(arrow.FireRender->transform().localPosition(), Vector3::zero());
        }
        Object::DestroyImmediate(arrow.gameObject());
    }

    // The trail turns with the arrow and is mirrored with it.
    ArrowScript& left = MakeArrow({2, 0, 0});
    left.FirePrefabList = trails;
    left.ShootStart(25, true, 10, true, 2);
    ASSERT_NE(left.FireRender, nullptr);
    EXPECT_LT(left.FireRender->transform().lossyScale().x, 0.0f);
    Steps(3);
    EXPECT_NEAR(left.FireRender->transform().eulerAngles().z, left.currentAngle.z, 1e-3f);
    // Guards the comparison above, which would also hold if neither the arrow nor its trail had
    // turned.
    EXPECT_NE(left.currentAngle.z, 0.0f);
    // The templates belong to the template scene and not to an arrow, so destroying arrows does
    // not remove them.
    for (auto& t : trails) {
        Object::DestroyImmediate(t.get());
    }
}

TEST_F(ArrowTest, ASkeletonTrailIsFlippedByItsSkeleton) {
    SkeletonFactory factory;
    factory.ParseSkeletonData(
        R"({"name": "trailTest", "armatures": [{"name": "trailTest", "bones": [{"name": "root"}],
        "slots": [], "animations": [{"name": "newAnimation", "duration": 1.0, "playTimes": 0}]}]})");
    GameObject& fire = Resources::TemplateScene().CreateGameObject("SkeletonFire");
    GameObject& piece = Resources::TemplateScene().CreateGameObject("Armature", &fire.transform());
    // The armature sits on a child, so the trail's skeleton has to be searched for below its root.
    piece.AddComponent<ArmatureComponent>().SetArmature(factory.BuildArmature("trailTest"));
    for (const bool flip : {false, true}) {
        ArmatureComponent* trail = nullptr;
        ArrowScript& arrow = MakeArrow({0, 0, 0});
        arrow.FirePrefabList = {fire, fire, fire};
        arrow.ShootStart(flip ? -20.0f : 20.0f, flip, 10, true, 3);
        ASSERT_NE(arrow.FireRender, nullptr);
        trail = arrow.FireRender->GetComponentInChildren<ArmatureComponent>();
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->flipX(), flip);
        // A negative scale on top of the skeleton's own flip would cancel it and show the trail
        // unmirrored.
        EXPECT_GT(arrow.FireRender->transform().lossyScale().x, 0.0f) << "not mirrored twice";
        Object::DestroyImmediate(arrow.gameObject());
    }
    Object::DestroyImmediate(fire);
}

}  // namespace
}  // namespace canopy::testing
