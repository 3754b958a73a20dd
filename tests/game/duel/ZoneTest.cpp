// Hit zones: which arrows each zone reports, and what happens to the arrow.
#include "DuelFixture.h"
#include "game/duel/ShootBodyScript.h"
#include "game/duel/ShootHeadScript.h"
#include "game/duel/ShootLeadingScript.h"

namespace canopy::testing {
namespace {

class ZoneTest : public DuelTest {
protected:
    // The hero on the left, the enemy's head and body on the right, the way a duel lays them out.
    void SetUp() override {
        DuelTest::SetUp();
        MakeZone<ShootLeadingScript>("Leading", {-2.5f, 0, 0}, {0.8f, 1.6f});
        MakeZone<ShootHeadScript>("Head", {2.5f, 0.6f, 0}, {0.6f, 0.6f});
        MakeZone<ShootBodyScript>("Body", {2.5f, -0.3f, 0}, {0.8f, 1.0f});
    }
};

TEST_F(ZoneTest, EachZoneReportsOnlyTheOtherSidesArrows) {
    struct Case {
        const char* what;
        Vector3 from;
        bool flipx;
        bool hero;
        EventName expected;
        bool arrowRemoved;
    };
    // Level shots without gravity at 10 units a second, fired from inside the shooter's own zone.
    for (const Case c :
         {Case{"hero's arrow at the head", {-2.5f, 0.6f, 0}, false, true, EventName::ShootHead, true},
          Case{"hero's arrow at the body", {-2.5f, -0.3f, 0}, false, true, EventName::ShootBody, true},
          Case{"enemy arrow at the hero", {2.5f, 0.1f, 0}, true, false, EventName::ShootLeading, false}}) {
        SCOPED_TRACE(c.what);
        events_.clear();
        ArrowScript& arrow = MakeArrow(c.from, 0.0f);
        arrow.ShootStart(0, c.flipx, 10, c.hero, 0);
        const Ref<GameObject> o = arrow.gameObject();
        Steps(30);  // 6 units: across the gap and past the far zone
        EXPECT_EQ(Count(c.expected), 1);
        EXPECT_EQ(Count(EventName::ShootHead) + Count(EventName::ShootBody) + Count(EventName::ShootLeading),
                  1)
            << "the shooter's own zone stays silent";
        EXPECT_EQ(o == nullptr, c.arrowRemoved);
        if (o != nullptr) {
            EXPECT_LT(o->transform().position().x, -3.0f) << "it flew on past the hero";
            Object::DestroyImmediate(o.get());
        }
    }
    EXPECT_EQ(Count(EventName::ShootFail), 0);
}

TEST_F(ZoneTest, AnEnemyArrowThatHitsTheHeroFliesOnAndLeavesSilently) {
    ArrowScript& arrow = MakeArrow({2.5f, 0.1f, 0}, 0.0f);
    arrow.ShootStart(0, true, 10, false, 0);
    const Ref<GameObject> o = arrow.gameObject();
    Steps(100);
    EXPECT_EQ(Count(EventName::ShootLeading), 1);
    EXPECT_EQ(o, nullptr) << "removed at the left edge";
    EXPECT_EQ(Count(EventName::ShootFail), 0);
}

TEST_F(ZoneTest, CollidersThatAreNotArrowsAreIgnored) {
    // A trigger whose parent carries no arrow script, and an arrow script on the collider's own
    // object instead of its parent.
    GameObject& holder = GameObject::Create("Holder");
    GameObject& stray = GameObject::Create("Stray", &holder.transform());
    stray.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    stray.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    GameObject& flat = GameObject::Create("Flat");
    flat.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    flat.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    flat.AddComponent<ArrowScript>().IsBelongLeading = true;
    holder.transform().SetPosition({10, 0, 0});
    flat.transform().SetPosition({10, 0, 0});
    Steps(1);
    for (Vector3 at : {Vector3{-2.5f, 0, 0}, Vector3{2.5f, 0.6f, 0}, Vector3{2.5f, -0.3f, 0}}) {
        holder.transform().SetPosition(at);
        flat.transform().SetPosition(at);
        Steps(2);
        holder.transform().SetPosition({10, 0, 0});
        flat.transform().SetPosition({10, 0, 0});
        Steps(2);
    }
    EXPECT_TRUE(events_.empty());
}

TEST_F(ZoneTest, AHeroArrowTouchingHeadAndBodyInOneStepMayReportBoth) {
    // Both zones are entered in the same physics step; the arrow is removed at the end of the frame,
    // and the controller keeps the first report only.
    ArrowScript& arrow = MakeArrow({2.5f, 0.15f, 0}, 0.0f);
    // A tall collider (the arrow flies level, so it stays upright) spanning both zones.
    arrow.transform().Find("Hit")->gameObject().GetComponent<BoxCollider2D>()->SetSize({0.4f, 1.4f});
    arrow.ShootStart(0, false, 0.01f, true, 0);
    const Ref<GameObject> o = arrow.gameObject();
    Steps(1);
    EXPECT_EQ(Count(EventName::ShootHead), 1);
    EXPECT_EQ(Count(EventName::ShootBody), 1);
    EXPECT_EQ(o, nullptr);
}

}  // namespace
}  // namespace canopy::testing
