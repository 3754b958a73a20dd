// Trigger entries: once per entry, to every behaviour on both objects, whatever moves the objects and
// whatever bodies they have.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Rigidbody2D.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// One row of the parameter table for TriggerEntryTest. GetParam() hands it to the test body, and
// `name` becomes the suffix of the test's name, so it must be unique and made only of characters
// gtest accepts there.
struct MoverCase {
    const char* name;
    std::optional<RigidbodyType2D> body;  // none: a bare collider
    bool moverIsTrigger;
    int stillFrames;  // how long it rests before it starts to move
};

// EngineTest already supplies the gtest base class, so the parameter comes in through
// WithParamInterface rather than TestWithParam, which would bring a second one.
class TriggerEntryTest : public EngineTest, public ::testing::WithParamInterface<MoverCase> {};

// The zone is a static trigger 1 unit wide at the origin; the mover is a circle of radius 0.1
// starting at x = -1.05 and stepping 0.1 to the right by setting its position, so it first overlaps
// the zone in its 5th step (x = -0.55) and leaves it in its 12th (x = 0.65).
TEST_P(TriggerEntryTest, MovedByPositionEntersAStaticZoneOnceAndAgainAfterLeaving) {
    const MoverCase& c = GetParam();
    GameObject& zone = MakeBox("zone", {0, 0, 0}, {1, 1}, true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    // A second log on the same object proves that every behaviour there hears the entry, not just
    // the first one found.
    auto& zoneSecondLog = zone.AddComponent<TriggerLog>();

    GameObject& mover = MakeCircle("mover", {-1.05f, 0, 0}, 0.1f, c.moverIsTrigger);
    if (c.body) {
        auto& rb = mover.AddComponent<Rigidbody2D>();
        rb.SetBodyType(*c.body);
        // Without this a dynamic body would fall away from y = 0 during the long rest and miss the
        // zone.
        rb.SetGravityScale(0);
    }
    auto& move = mover.AddComponent<StepMover>();
    auto& moverLog = mover.AddComponent<TriggerLog>();
    move.perStep = {0.1f, 0, 0};
    // StepMover raises `steps` before it sets the position, so the logs record the number of the
    // step whose move caused the entry. After step 4 the circle's right edge is at -0.55, short of
    // the zone's edge at -0.5; after step 5 it is at -0.45, hence the 5 expected below.
    zoneLog.clock = &move.steps;
    moverLog.clock = &move.steps;

    // Nothing moves yet, so `steps` stays 0. At 25 steps per 30 frames, 300 frames are 250 steps
    // or 5 seconds; Box2D by default lets a body sleep after half a second at rest, so the long
    // cases check that moving the transform still gets noticed.
    Tick(c.stillFrames);
    ASSERT_TRUE(zoneLog.entered.empty());

    move.moving = true;
    Tick(30);  // 25 steps: through the zone and out the other side
    EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"mover"});
    EXPECT_EQ(zoneLog.steps, std::vector<int>{5});
    EXPECT_EQ(zoneSecondLog.entered, std::vector<std::string>{"mover"});
    EXPECT_EQ(moverLog.entered, std::vector<std::string>{"zone"});
    EXPECT_NEAR(mover.transform().position().y, 0.0f, 1e-6f) << "a floating body must not drift";

    // Back through the zone from the right: a new entry.
    move.moving = false;
    // The jump goes from about x = 1.45 to 1.05, and both places are clear of the zone, so it adds
    // no entry of its own.
    mover.transform().SetPosition({1.05f, 0, 0});
    Tick(c.stillFrames);
    move.perStep = {-0.1f, 0, 0};
    move.moving = true;
    // About 10 steps, taking the circle from 1.05 to roughly 0.05. It overlaps the zone from x =
    // 0.55 on and is still inside at the end, so exactly one more entry is due.
    Tick(12);
    EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"mover", "mover"}));
    EXPECT_EQ(moverLog.entered, (std::vector<std::string>{"zone", "zone"}));
}

// In the rows with a solid mover the zone is the only trigger of the pair, and both sides must be
// told all the same.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerEntryTest,
    ::testing::Values(MoverCase{"BareTrigger", std::nullopt, true, 1},
                      MoverCase{"BareTriggerLongStill", std::nullopt, true, 300},
                      MoverCase{"BareSolidLongStill", std::nullopt, false, 300},
                      MoverCase{"StaticBodyLongStill", RigidbodyType2D::Static, true, 300},
                      MoverCase{"KinematicLongStill", RigidbodyType2D::Kinematic, true, 300},
                      MoverCase{"DynamicFloating", RigidbodyType2D::Dynamic, true, 1},
                      MoverCase{"DynamicFloatingLongStill", RigidbodyType2D::Dynamic, true, 300},
                      MoverCase{"DynamicSolidLongStill", RigidbodyType2D::Dynamic, false, 300}),
    [](const ::testing::TestParamInfo<MoverCase>& p) { return std::string(p.param.name); });

class TriggerTest : public EngineTest {};

// A pose or a scale driven to infinity (by damaged data, say) never reaches Box2D, which would
// stop the program: the collider stays out of the way, and works again once its transform is sound.
TEST_F(TriggerTest, AColliderAtANonFinitePlaceIsKeptOutOfTheWayUntilItIsBack) {
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& zone = MakeBox("zone", {0, 0, 0}, {1, 1}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    // Starts capturing before the bad objects exist, so the error is caught whether it is logged
    // on creation or during a step.
    LogCapture capture;
    GameObject& far = MakeCircle("far", {inf, 0, 0}, 0.1f, false);
    far.AddComponent<Rigidbody2D>().SetGravityScale(0);
    GameObject& huge = MakeBox("huge", {0, 0, 0}, {1, 1}, false);
    // Only the scale is infinite here; the position is still finite. Unlike "far", this box is
    // therefore expected to take part and enter the zone.
    huge.transform().SetLocalScale({inf, 1, 1});
    huge.AddComponent<Rigidbody2D>().SetGravityScale(0);
    Tick(3);
    EXPECT_TRUE(capture.Contains("\"far\" is not at a finite position", LogLevel::Error));
    EXPECT_EQ(log.entered, std::vector<std::string>{"huge"}) << "a sliver at the zone's centre";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Now the zone itself goes bad, which covers a collider without a Rigidbody2D. "huge" stays
    // where it is throughout, and the final list holds it once: the zone's absence must not turn
    // into a second entry for it.
    zone.transform().SetPosition({nan, 0, 0});
    Tick(3);
    far.transform().SetPosition({0, 0, 0});
    zone.transform().SetPosition({0, 0, 0});
    Tick(3);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"huge", "far"}));
}

TEST_F(TriggerTest, TwoSolidCollidersReportNothing) {
    GameObject& a = MakeBox("a", {0, 0, 0}, {1, 1}, false);
    auto& log = a.AddComponent<TriggerLog>();
    // The centres are 0.2 apart and each box is 1 wide, so they overlap from the start; only the
    // lack of a trigger keeps the log empty.
    MakeBox("b", {0.2f, 0, 0}, {1, 1}, false);
    Tick(5);
    EXPECT_TRUE(log.entered.empty());
}

TEST_F(TriggerTest, ZoneStartingOnTopOfAnObjectReportsAtTheFirstStepOnly) {
    GameObject& zone = MakeBox("zone", {0, 0, 0}, {2, 2}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    MakeCircle("inside", {0.3f, 0, 0}, 0.2f, false);
    // Exactly one fixed step, so an entry reported any later fails here. The 60 frames after it
    // show that a lasting overlap is not reported again.
    Tick(1, kStep);
    EXPECT_EQ(log.entered, std::vector<std::string>{"inside"});
    Tick(60);
    EXPECT_EQ(log.entered.size(), 1u);
}

TEST_F(TriggerTest, LeavingTheWorldAndComingBackWhileOverlappingIsANewEntry) {
    // A pair of opposite actions: `in` must undo just what `out` did, or the zone would not come
    // back.
    struct Way {
        const char* name;
        void (*out)(GameObject& zone);
        void (*in)(GameObject& zone);
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and they take the
    // zone as an argument because each round builds a new one.
    const Way ways[] = {
        {"object inactive", [](GameObject& z) { z.SetActive(false); },
         [](GameObject& z) { z.SetActive(true); }},
        {"parent inactive", [](GameObject& z) { z.transform().parent()->gameObject().SetActive(false); },
         [](GameObject& z) { z.transform().parent()->gameObject().SetActive(true); }},
        {"collider disabled", [](GameObject& z) { z.GetComponent<BoxCollider2D>()->SetEnabled(false); },
         [](GameObject& z) { z.GetComponent<BoxCollider2D>()->SetEnabled(true); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Clears the previous round's zone and guest, which would otherwise still overlap at the
        // origin and add entries to the counts.
        engine().ResetScene();
        // Needed by the "parent inactive" way, which switches off the zone's parent and leaves the
        // zone's own flag alone.
        GameObject& holder = GameObject::Create("holder");
        GameObject& zone = MakeBox("zone", {0, 0, 0}, {2, 2}, true, &holder.transform());
        auto& log = zone.AddComponent<TriggerLog>();
        MakeCircle("guest", {0, 0, 0}, 0.2f, false);
        Tick(2);
        ASSERT_EQ(log.entered.size(), 1u);

        way.out(zone);
        Tick(3);
        // (0.9, 0.9) lies inside the 2 x 2 zone but well outside the guest's radius of 0.2, so
        // only the zone could answer here.
        EXPECT_TRUE(Physics2D::OverlapPointAll({0.9f, 0.9f}).empty())
            << "out of the world, out of the queries";
        way.in(zone);
        Tick(1, kStep);
        EXPECT_EQ(log.entered.size(), 2u);
    }
}

TEST_F(TriggerTest, DestroyedZoneReportsNothingAndIsNotFound) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        engine().ResetScene();
        GameObject& zone = MakeBox("zone", {0, 0, 0}, {1, 1}, true);
        GameObject& mover = MakeCircle("mover", {-1.05f, 0, 0}, 0.1f, true);
        auto& moverLog = mover.AddComponent<TriggerLog>();
        auto& move = mover.AddComponent<StepMover>();
        move.perStep = {0.1f, 0, 0};
        if (immediate) {
            Object::DestroyImmediate(zone);
        } else {
            Object::Destroy(zone);
        }
        // Gives a deferred Destroy a frame to take effect. The mover is still resting at x =
        // -1.05, so the query at the origin could find nothing but the zone.
        Tick(1, kStep);
        EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
        move.moving = true;
        // About 16 steps, well beyond the 5th, in which the mover would have entered the zone had
        // it still been there.
        Tick(20);
        EXPECT_TRUE(moverLog.entered.empty());
    }
}

TEST_F(TriggerTest, DestroyingTheGuestInAHandlerStillFinishesTheStep) {
    // An arrow touching two zones in one step: both zones hear it even though the first destroys it.
    GameObject& head = MakeBox("head", {0, 0.4f, 0}, {1, 0.5f}, true);
    GameObject& body = MakeBox("body", {0, -0.4f, 0}, {1, 0.5f}, true);
    auto& headLog = head.AddComponent<TriggerLog>();
    auto& bodyLog = body.AddComponent<TriggerLog>();
    // Both handlers destroy the guest, so the test does not depend on which zone is told first,
    // and it also covers a second Destroy of the same object.
    headLog.onEnter = [](Collider2D& other) { Object::Destroy(other.gameObject()); };
    bodyLog.onEnter = [](Collider2D& other) { Object::Destroy(other.gameObject()); };

    // The arrow spans y -0.6 .. 0.6 and so reaches both zones at x = 0, while the zones, 0.15 ..
    // 0.65 and -0.65 .. -0.15, do not touch each other. It starts clear of them at x = -2, so both
    // entries fall in the single step after the move.
    GameObject& arrow = MakeBox("arrow", {-2, 0, 0}, {0.3f, 1.2f}, true);
    // `arrow` must not be used once its object is destroyed; the Ref can still be compared, and
    // equals nullptr by then.
    Ref<GameObject> arrowRef(arrow);
    Tick(1, kStep);
    arrow.transform().SetPosition({0, 0, 0});
    Tick(1, kStep);
    EXPECT_EQ(headLog.entered, std::vector<std::string>{"arrow"});
    EXPECT_EQ(bodyLog.entered, std::vector<std::string>{"arrow"});
    EXPECT_EQ(arrowRef, nullptr);
    Tick(5);
    EXPECT_EQ(headLog.entered.size(), 1u);
}

TEST_F(TriggerTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    LogCapture capture;
    GameObject& zone = MakeBox("zone", {0, 0, 0}, {1, 1}, true);
    // Added before `after`, so that a throw here could cut off a behaviour that comes later on the
    // same object; the guest's log checks the other side of the pair.
    auto& throwing = zone.AddComponent<TriggerLog>();
    throwing.onEnter = [](Collider2D&) { throw std::runtime_error("bad zone"); };
    auto& after = zone.AddComponent<TriggerLog>();
    GameObject& guest = MakeCircle("guest", {0, 0, 0}, 0.2f, false);
    auto& guestLog = guest.AddComponent<TriggerLog>();
    Tick(1, kStep);
    EXPECT_EQ(after.entered, std::vector<std::string>{"guest"});
    EXPECT_EQ(guestLog.entered, std::vector<std::string>{"zone"});
    EXPECT_TRUE(capture.Contains("OnTriggerEnter2D on 'zone' threw: bad zone", LogLevel::Error));
}

TEST_F(TriggerTest, CollidersOfOneObjectDoNotReportEachOther) {
    GameObject& go = MakeBox("self", {0, 0, 0}, {1, 1}, true);
    // The circle lies wholly inside the trigger box. There is no Rigidbody2D, so sharing the
    // object must be enough to keep the pair silent.
    go.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& log = go.AddComponent<TriggerLog>();
    Tick(3);
    EXPECT_TRUE(log.entered.empty());
}

}  // namespace
}  // namespace canopy::testing
