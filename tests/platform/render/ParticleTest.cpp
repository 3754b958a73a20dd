// Particle emission, motion and ending, and trails, ticked through the engine.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

class ParticleTest : public testing::EngineTest {
protected:
    // With speed 0 a particle stays where it was born unless gravity moves it. Emission happens
    // during Tick, so a test can still change the returned system's settings up to its first Tick.
    ParticleSystem& MakeSystem(Vector3 at = {}) {
        GameObject& go = GameObject::Create("ps");
        go.transform().SetPosition(at);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.startSpeed = 0;
        ps.startLifetime = 0.5f;
        return ps;
    }
};

TEST_F(ParticleTest, BurstsAndRateEmitThenTheSystemFinishes) {
    ParticleSystem& ps = MakeSystem();
    ps.duration = 1.0f;
    // 0.55 s falls between two 0.1 s frames, so rounding can't decide whether a particle is still
    // alive at a check.
    ps.startLifetime = 0.55f;
    // A burst is a time in seconds and a count: 10 particles at the start and 4 at 0.45 s.
    ps.bursts = {{0, 10}, {0.45f, 4}};
    ps.rateOverTime = 20;
    Tick(1, 0.1f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10 + 2);  // first burst plus 0.1 s of rate
    Tick(5, 0.1f);
    // At 0.6 s the first burst has died; the second burst and 0.5 s of rate are alive.
    EXPECT_EQ(ps.particleCount(), 4 + 10);
    Tick(5, 0.1f);  // cycle over at 1 s: emission stops
    EXPECT_FALSE(ps.isPlaying());
    // Not playing and finished are separate states: emission has ended, but the last particles are
    // still alive.
    EXPECT_FALSE(ps.isFinished());
    // This reaches 1.7 s, past 1.0 + 0.55 = 1.55 s, when a particle born at the very end of the
    // cycle dies.
    Tick(6, 0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isFinished());
}

TEST_F(ParticleTest, LoopingRepeatsBurstsAndStopLetsParticlesRunOut) {
    ParticleSystem& ps = MakeSystem();
    ps.looping = true;
    // 0.25 is exact in binary, so the frames land exactly on the cycle starts and the burst count
    // does not depend on rounding.
    ps.duration = 0.25f;
    ps.startLifetime = 10;
    ps.bursts = {{0, 3}};
    Tick(4, 0.25f);  // cycles begin at 0, 0.25, 0.5, 0.75 and 1.0: five bursts by 1 s
    EXPECT_EQ(ps.particleCount(), 15);
    // Without an argument Stop ends emission but keeps the living particles. They last 10 s, so
    // the count stays at 15 and no sixth burst is added.
    ps.Stop();
    Tick(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 15);
    EXPECT_FALSE(ps.isFinished());
    // With true the living particles go as well, so the system is finished without waiting out
    // their 10 s.
    ps.Stop(true);
    Tick(1, 0.25f);
    EXPECT_TRUE(ps.isFinished());
}

TEST_F(ParticleTest, WorldParticlesStayWhereBornLocalOnesFollowAndGravityPulls) {
    ParticleSystem& world = MakeSystem({1, 0, 0});
    ParticleSystem& local = MakeSystem({1, 0, 0});
    // Both systems get the same settings, so a difference in the result can come from the
    // simulation space alone.
    for (ParticleSystem* ps : {&world, &local}) {
        ps->startLifetime = 10;
        ps->bursts = {{0, 1}};
        ps->gravityModifier = 1;
    }
    local.simulationSpace = SimulationSpace::Local;
    // The particle is born at x = 1 and moved by gravity within this same frame, so the two
    // half-second ticks make two steps of motion.
    Tick(1, 0.5f);
    // Both objects move after the birth: the world particle must stay at x = 1, the local one must
    // be carried along to x = 5.
    world.transform().SetPosition({5, 0, 0});
    local.transform().SetPosition({5, 0, 0});
    Tick(1, 0.5f);
    ASSERT_EQ(world.particleCount(), 1);
    const Vector2 w = world.WorldPosition(world.particles()[0]);
    const Vector2 l = local.WorldPosition(local.particles()[0]);
    EXPECT_FLOAT_EQ(w.x, 1);
    EXPECT_FLOAT_EQ(l.x, 5);
    // Two half-second steps of semi-implicit Euler: v = -4.905 then -9.81.
    EXPECT_NEAR(w.y, -(4.905f + 9.81f) * 0.5f, 1e-3f);
    // Both have fallen 7.3575 units. Moving the object sideways must not change the fall in local
    // space.
    EXPECT_NEAR(l.y, w.y, 1e-3f);
}

TEST_F(ParticleTest, SpeedConeSizeAndColourOverLifetime) {
    ParticleSystem& ps = MakeSystem();
    ps.startSpeed = 2;
    // Angles are in degrees: 90 points straight up, and shapeAngle is the largest tilt to either
    // side of it.
    ps.shapeDirection = 90;
    ps.shapeAngle = 30;
    ps.startLifetime = 1;
    ps.startSize = 0.4f;
    ps.sizeOverLifetimeStart = 1;
    ps.sizeOverLifetimeEnd = 0;
    ps.colorOverLifetime = Gradient(Color::white(), Color(1, 0, 0, 0));
    ps.bursts = {{0, 50}};
    // Half of the one-second lifetime, so the values over lifetime are at their midpoint: size 0.4
    // * 0.5 = 0.2, green from 1 to 0 gives 0.5, alpha from 1 to 0 gives 0.5.
    Tick(1, 0.5f);
    ASSERT_EQ(ps.particleCount(), 50);
    for (const auto& p : ps.particles()) {
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4f);
        // Within 30 degrees of straight up.
        EXPECT_GE(p.velocity.y, 2 * std::cos(30 * 3.14159265f / 180) - 1e-4f);
        EXPECT_NEAR(ps.CurrentSize(p), 0.2f, 1e-5f);
        EXPECT_NEAR(ps.CurrentColor(p).g, 0.5f, 1e-5f);
        EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 1e-5f);
    }
}

TEST_F(ParticleTest, StopActionDestroyRemovesTheEffectAndDisablePlaysAgainOnEnable) {
    ParticleSystem& once = MakeSystem();
    once.bursts = {{0, 2}};
    // Emission ends at 0.1 s and the burst lives 0.5 s, so the system finishes well within the 1 s
    // ticked below.
    once.duration = 0.1f;
    once.stopAction = StopAction::Destroy;
    // A Ref compares equal to nullptr once its object is destroyed, where a plain pointer would
    // dangle.
    Ref<GameObject> onceObject(once.gameObject());
    // Set up while inactive so it never plays.
    GameObject& idleGo = GameObject::Create("idle");
    idleGo.SetActive(false);
    ParticleSystem& idle = idleGo.AddComponent<ParticleSystem>();
    // This has to be cleared before SetActive(true), because becoming active is what would start
    // the system.
    idle.playOnEnable = false;
    idle.stopAction = StopAction::Destroy;
    idleGo.SetActive(true);
    Ref<GameObject> idleObject(idleGo);
    Tick(10, 0.1f);
    EXPECT_EQ(onceObject, nullptr);
    EXPECT_NE(idleObject, nullptr) << "a system that never played is not finished";

    ParticleSystem& pooled = MakeSystem();
    pooled.bursts = {{0, 3}};
    // With a 10 s lifetime the particles can't have expired, so the drop to 0 below comes from the
    // deactivation.
    pooled.startLifetime = 10;
    Tick(1, 0.1f);
    pooled.gameObject().SetActive(false);
    EXPECT_EQ(pooled.particleCount(), 0);
    pooled.gameObject().SetActive(true);
    Tick(1, 0.1f);
    // 3 and not 6: the burst plays again from the start, and the particles from before do not come
    // back.
    EXPECT_EQ(pooled.particleCount(), 3);
}

TEST_F(ParticleTest, RendererDrawsEachParticleOnItsLayer) {
    testing::MakeMainCamera();
    ParticleSystem& ps = MakeSystem();
    ps.startLifetime = 10;
    ps.startSize = 0.5f;
    ps.bursts = {{0, 4}};
    auto& renderer = ps.gameObject().AddComponent<ParticleSystemRenderer>();
    renderer.SetSortingLayerName("Effect");
    testing::MakeSprite("over", testing::SolidTexture("t", Color::white()), {}, "UI");
    Tick();
    const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
    // The four particles share one draw, and the sprite on the higher "UI" layer comes after it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].textureName, "particle-dot");
    EXPECT_EQ(draws[0].quadCount, 4u);
    EXPECT_EQ(draws[0].sortingLayer, SortingLayer::GetLayerValueFromName("Effect"));
    const auto& v = draws[0].vertices;
    // The first two vertices span the quad's width, which is startSize while no size over lifetime
    // is set.
    EXPECT_NEAR(v[1].x - v[0].x, 0.5f, 1e-5f);
}

// A particle's quad turns by the rotation it was emitted with (degrees, anticlockwise), the same
// every frame, and an unrotated one stays square to the axes.
TEST_F(ParticleTest, RendererTurnsEachQuadByItsParticlesRotation) {
    testing::MakeMainCamera();
    struct Case {
        float degrees;
        Vector2 firstCorner;  // the quad's first (bottom-left before turning) corner, about the particle
    };
    const Case cases[] = {
        {0, {-0.25f, -0.25f}}, {90, {0.25f, -0.25f}}, {180, {0.25f, 0.25f}}, {-90, {-0.25f, 0.25f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        ParticleSystem& ps = MakeSystem({1, 2, 0});
        ps.startLifetime = 10;
        ps.startSize = 0.5f;
        ps.startRotation = c.degrees;
        ps.bursts = {{0, 1}};
        ps.gameObject().AddComponent<ParticleSystemRenderer>();
        for (int frame = 0; frame < 2; ++frame) {
            Tick();
            const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
            ASSERT_EQ(draws.size(), 1u);
            ASSERT_EQ(draws[0].quadCount, 1u);
            const Vector2 at = ps.WorldPosition(ps.particles()[0]);
            const auto& v = draws[0].vertices;
            EXPECT_NEAR(v[0].x - at.x, c.firstCorner.x, 1e-5f);
            EXPECT_NEAR(v[0].y - at.y, c.firstCorner.y, 1e-5f);
            // The opposite corner mirrors the first about the particle.
            EXPECT_NEAR(v[2].x - at.x, -c.firstCorner.x, 1e-5f);
            EXPECT_NEAR(v[2].y - at.y, -c.firstCorner.y, 1e-5f);
        }
        Object::DestroyImmediate(&ps.gameObject());
    }
}

// The renderer keeps the system it draws until the object's components change, and a copy draws
// its own object's system.
TEST_F(ParticleTest, RendererFollowsItsObjectsSystemAsComponentsComeAndGo) {
    testing::MakeMainCamera();
    GameObject& object = GameObject::Create("ps");
    object.AddComponent<ParticleSystemRenderer>();
    // The reference is taken once: the device refills the same list, so later checks see the
    // newest frame.
    const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
    Tick();
    EXPECT_TRUE(draws.empty());

    const auto addSystem = [&object](int burst) -> ParticleSystem& {
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.startSpeed = 0;
        ps.startLifetime = 10;
        ps.bursts = {{0, burst}};
        return ps;
    };
    ParticleSystem& first = addSystem(4);
    Tick();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quadCount, 4u);

    // From here first dangles, and the renderer must have let go of it before the next frame
    // draws.
    Object::DestroyImmediate(&first);
    Tick();
    EXPECT_TRUE(draws.empty());

    ParticleSystem& again = addSystem(2);
    Tick();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quadCount, 2u);

    // A copy carries the particles it was copied with; three more of its own tell the two apart.
    GameObject& copy = Object::Instantiate(object);
    // 2 particles copied plus 3 emitted make 5. The copied burst must not fire a second time, or
    // there would be 7.
    copy.GetComponent<ParticleSystem>()->Emit(3);
    Tick();
    // Summed over the draws, so it makes no difference whether the two systems share one: 2 + 5 =
    // 7 quads.
    std::uint32_t quads = 0;
    for (const auto& d : draws) {
        quads += d.quadCount;
    }
    EXPECT_EQ(again.particleCount(), 2);
    EXPECT_EQ(copy.GetComponent<ParticleSystem>()->particleCount(), 5);
    EXPECT_EQ(quads, 7u);
}

TEST_F(ParticleTest, TrailKeepsRecentPointsAndDropsOldOnes) {
    testing::MakeMainCamera();
    GameObject& go = GameObject::Create("arrow");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.3f;
    trail.startWidth = 0.2f;
    trail.endWidth = 0;
    trail.colorGradient = Gradient(Color::white(), Color(1, 1, 1, 0));
    // The arrow stands at x = 0 to 4 on five frames 0.1 s apart. At the end the point at x = 0 is
    // 0.4 s old and has been dropped.
    for (int i = 0; i < 5; ++i) {
        go.transform().SetPosition({static_cast<float>(i), 0, 0});
        Tick(1, 0.1f);
    }
    // Points from the last 0.3 s: x = 1 .. 4 (the frame at x = 1 is exactly 0.3 s old).
    EXPECT_EQ(trail.positionCount(), 4);
    const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
    ASSERT_EQ(draws.size(), 1u);
    // A quad joins two neighbouring points, so 4 points give 3 quads.
    EXPECT_EQ(draws[0].quadCount, 3u);
    // The head end is startWidth wide, fully opaque near the head.
    const auto& v = draws[0].vertices;
    EXPECT_NEAR(std::fabs(v[3].y - v[0].y), 0.2f, 1e-4f);
    // A quad has four vertices and the trail is laid out from the head, so vertex 8 opens the
    // third quad, near the faded tail.
    EXPECT_GT(v[0].a, v[8].a);
    for (int i = 0; i < 10; ++i) {
        Tick(1, 0.1f);  // standing still: no new points, old ones expire
    }
    EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
}  // namespace canopy
