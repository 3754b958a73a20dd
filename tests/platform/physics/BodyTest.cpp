// Simulated bodies: gravity, velocity, contacts with static colliders, and switching simulation off.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

class BodyTest : public EngineTest {};

TEST_F(BodyTest, ADynamicBodyFallsOntoStaticGroundAndStaysThere) {
    // A ball of radius 0.5 resting on that face has its centre at y = 0, the height expected
    // below.
    MakeBox("ground", {0, -1, 0}, {10, 1}, false);  // top face at y = -0.5
    GameObject& ball = MakeCircle("ball", {0, 3, 0}, 0.5f, false);
    ball.AddComponent<Rigidbody2D>();
    // Stands over the same ground with gravity scaled to 0, so its height must stay exactly 3.
    // This shows that gravity is what moves the ball.
    GameObject& floating = MakeCircle("floating", {3, 3, 0}, 0.5f, false);
    floating.AddComponent<Rigidbody2D>().SetGravityScale(0);

    Tick(30);
    EXPECT_LT(ball.transform().position().y, 2.0f) << "gravity pulls it down";
    EXPECT_EQ(floating.transform().position().y, 3.0f);
    Tick(300);
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.05f) << "resting on the ground";
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(BodyTest, VelocityMovesKinematicBodiesThroughTheWorld) {
    GameObject& go = MakeBox("slider", {0, 0, 0}, {1, 1}, false);
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    rb.SetVelocity({2, 0});
    // 50 steps of 0.02 at speed 2 move it by 2. The box then spans x 1.5 to 2.5, so the query at
    // 2.4 finds it only if the collider moved along with the transform.
    Tick(50, kStep);  // one second
    EXPECT_NEAR(go.transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0})->gameObject().name, "slider");
}

TEST_F(BodyTest, ABodyMovedByItsTransformAfterFallingAsleepIsWokenThere) {
    MakeBox("ground", {0, -1, 0}, {20, 1}, false);
    GameObject& crate = MakeBox("crate", {0, 0, 0}, {1, 1}, false);
    crate.AddComponent<Rigidbody2D>();
    Tick(300);  // settled and asleep
    // A sleeping body is left out of the simulation, so setting the transform has to wake it as
    // well as move it, or it would hang at y = 4.
    crate.transform().SetPosition({5, 4, 0});
    Tick(30);
    EXPECT_EQ(crate.transform().position().x, 5.0f);
    EXPECT_LT(crate.transform().position().y, 3.5f) << "it falls again from where it was put";
}

TEST_F(BodyTest, SwitchingSimulationOffTakesTheBodyAndItsCollidersOut) {
    GameObject& go = MakeBox("thing", {0, 2, 0}, {1, 1}, true);
    auto& rb = go.AddComponent<Rigidbody2D>();
    ASSERT_EQ(go.GetComponent<BoxCollider2D>()->attachedRigidbody(), &rb);
    rb.SetSimulated(false);
    EXPECT_FALSE(go.GetComponent<BoxCollider2D>()->inWorld());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
    Tick(30);
    EXPECT_EQ(go.transform().position().y, 2.0f) << "no gravity while off";

    // No Tick runs between here and the destruction of the body, so gravity has no chance to move
    // the box and its height can still be compared exactly with 2 at the end.
    rb.SetSimulated(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2})->gameObject().name, "thing");
    EXPECT_EQ(go.GetComponent<BoxCollider2D>()->attachedRigidbody(), &rb);

    // Destroying the body leaves the collider behind as a static one.
    Object::DestroyImmediate(rb);
    // rb dangles after DestroyImmediate, so the remaining checks go through the collider. No body
    // is left to pull it down in the Tick that follows.
    const Collider2D* box = go.GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->inWorld());
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Tick(30);
    EXPECT_EQ(go.transform().position().y, 2.0f);
}

}  // namespace
}  // namespace canopy::testing
