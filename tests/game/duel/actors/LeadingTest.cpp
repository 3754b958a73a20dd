// The hero archer driven as the controller drives him: a press, a drag followed frame by frame, a
// release that shoots or a tap that cancels, and what follows a hit or the enemy's answer.
#include <cmath>

#include "ActorFixture.h"
#include "config/DataManager.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/LineScript.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/skeleton/Bone.h"

namespace canopy::testing {
namespace {

// Puts the hero from the actor template into the duel scene and plays the controller's part by
// hand: injected pointer input, then direct calls on the hero. A press starts the draw, each drag
// moves the pointer and runs one frame in which the hero follows it, and the draw ends in a shot
// or a cancel. Results are read from the hero's fields, his skeleton's bones and current
// animation, and the arrows and effects left in the scene. Expected speeds are multiples of the
// power in the level table, so the table must be loaded for the numbers to mean anything.
constexpr float kRad2Deg = 57.29578f;

class LeadingTest : public ActorTest {
protected:
    // The base set-up comes first because it registers the templates loaded here and creates the
    // root and effect containers the hero is wired to. The ASSERT stops a missing script before it
    // is dereferenced, and a fatal failure in SetUp also keeps the test body from running. The
    // closing tick gives the new hero a frame before a test touches him.
    void SetUp() override {
        ActorTest::SetUp();
        GameObject& o = Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &root_->transform());
        o.transform().SetPosition({-1.89f, -1.95f, 0});
        hero_ = o.GetComponent<LeadingManageScript>();
        ASSERT_NE(hero_, nullptr);
        ActorTemplates::SetUpLeading(*hero_, *effects_, *heroEffects_);
        power_ = DataManager::instance().GetLevelData(1)->GetFloat("power");
        Tick(1);
    }

    Bone& Chest() const { return *SkeletonOf(hero_->gameObject()).GetBone("shangshen"); }
    // Adds the bone's position within the skeleton to the hero's own, with no scale or rotation
    // applied, so it holds only while the hero stands upright at scale 1.
    Vector3 BoneWorld(const char* bone) const {
        const Bone& b = *SkeletonOf(hero_->gameObject()).GetBone(bone);
        const Vector3 p = hero_->transform().position();
        return {p.x + b.globalX(), p.y + b.globalY(), 0};
    }

    // A press at `anchor` (world) accepted by the controller: the pointer goes down there and the
    // hero starts to draw.
    void Press(Vector3 anchor, int run = 0) {
        // The tick lets the injected press reach Input before mousePosition is read. Without it,
        // PrepareShoot could be handed an older pointer position as its anchor.
        Input::InjectPointerDown(ScreenOf(anchor));
        Tick(1);
        hero_->PrepareShoot(run, Input::mousePosition(), 1);
    }
    // The pointer held at `anchor` + `drag` (world units) for one frame.
    void DragTo(Vector3 anchor, Vector2 drag) {
        // `drag` is measured from the anchor, not from the last pointer position, so successive
        // calls replace one another: {3, -1} followed by {0, -0.5} is a pull of 0.5.
        Input::InjectPointerMove(ScreenOf({anchor.x + drag.x, anchor.y + drag.y, 0}));
        Tick(1);
    }

    LeadingManageScript* hero_ = nullptr;
    float power_ = 0;
    // The camera shows 3.6 units to each side of the origin, so the widest drag to the right, 3
    // units, ends at x = 3.5, still on screen.
    const Vector3 anchor_{0.5f, -3.0f, 0};
};

// The cases amount to an angle of atan(dy / |dx|) held within 80 degrees either way, and a pull
// equal to the drag's length, at most 2. {3, -1} gives about -0.3217 and a length of 3.16 cut to
// 2. {0.15, -1.5} would give atan(-10), about -84 degrees, and is held at -80, while its pull
// stays the full 1.507: the clamp touches the angle alone. Downward drags give negative angles,
// which raise the shot.
TEST_F(LeadingTest, TheDragSetsAngleAndPullAsTheSlingshotRuleSays) {
    struct Case {
        const char* what;
        bool flip;
        Vector2 drag;
        float theta;
        float distance;
    };
    const float low = std::atan(-1.0f / 3.0f);  // about -0.3217
    for (const Case c :
         {Case{"3 right, 1 down", false, {3, -1}, low, 2.0f},
          Case{"3 left, 1 down: the side of the drag does not matter", false, {-3, -1}, low, 2.0f},
          Case{"facing left, the same drag", true, {3, -1}, low, 2.0f},
          Case{"short pull up and right lowers the bow",
               false,
               {0.6f, 0.3f},
               std::atan(0.5f),
               std::hypot(0.6f, 0.3f)},
          Case{"steeper than 80 degrees is clamped", false, {0.15f, -1.5f}, -1.3962634f, 1.5074813f},
          Case{"clamped the other way", false, {-0.15f, 1.5f}, 1.3962634f, 1.5074813f}}) {
        SCOPED_TRACE(c.what);
        hero_->UpdateLeading(c.flip);
        Press(anchor_);
        DragTo(anchor_, c.drag);
        EXPECT_NEAR(hero_->_offsetRotation, c.theta, 2e-4f);
        EXPECT_NEAR(Chest().offset.rotation, c.theta, 2e-4f) << "the chest turns with the aim";
        EXPECT_NEAR(hero_->Distance, c.distance, 2e-3f);
        EXPECT_NEAR(hero_->CountPower(), c.distance * power_, 2e-2f);
        // Ends this draw, so the next case's press begins a new one.
        hero_->StopShoot();
    }
}

// With almost no sideways travel the slope is unsteady, and at dx = 0 it has no value, so the last
// angle, atan(-1/3), is kept. The drag {0.15, -1.5} in the test above is still followed, so the
// hold must stay narrower than that.
TEST_F(LeadingTest, ANearlyVerticalDragHoldsTheAim) {
    Press(anchor_);
    DragTo(anchor_, {3, -1});
    const float held = hero_->_offsetRotation;
    for (const Vector2 drag : {Vector2{0.05f, -5.0f}, Vector2{-0.09f, 4.0f}, Vector2{0, -0.5f}}) {
        DragTo(anchor_, drag);
        EXPECT_FLOAT_EQ(hero_->_offsetRotation, held);
        EXPECT_FLOAT_EQ(Chest().offset.rotation, held);
    }
    // Only the angle is held. The pull is still measured on such a drag, and its length of 5 is
    // cut to MaxDistance.
    DragTo(anchor_, {0.05f, -5.0f});
    EXPECT_FLOAT_EQ(hero_->Distance, hero_->MaxDistance) << "5 units straight down is a full draw";
}

// The arrow flies against the pull, at pull times power: 1.5 * power_ for the short drag, and 2 *
// power_ for {3, -1}, whose 3.16 is capped. The third case repeats that drag facing left and gets
// the same rise with x reversed, so the side he faces decides the direction, not the side of the
// drag.
TEST_F(LeadingTest, TheArrowLeavesFromTheBowAtPullTimesPower) {
    struct Case {
        const char* what;
        bool flip;
        Vector2 drag;
        float speed;
        Vector2 direction;  // unit vector
    };
    const float a = std::atan(1.0f / 3.0f);  // the drags below rise at this angle
    for (const Case c :
         {Case{"a 1.5 pull up and right",
               false,
               {-1.5f * std::cos(a), -1.5f * std::sin(a)},
               1.5f * power_,
               {std::cos(a), std::sin(a)}},
          Case{
              "a long pull is capped at MaxDistance", false, {3, -1}, 2 * power_, {std::cos(a), std::sin(a)}},
          Case{"facing left it flies up and left", true, {3, -1}, 2 * power_, {-std::cos(a), std::sin(a)}}}) {
        SCOPED_TRACE(c.what);
        hero_->UpdateLeading(c.flip);
        Press(anchor_);
        DragTo(anchor_, c.drag);
        // Read before the shot, because Shoot switches to another animation and the bones may move
        // with it.
        const Vector3 bow = BoneWorld("jian");
        hero_->Shoot(0);
        hero_->RemoveLine();
        const auto arrows = Arrows();
        // Fatal, since the next line indexes the list; it also shows that one shot makes one
        // arrow.
        ASSERT_EQ(arrows.size(), 1u);
        const ArrowScript& arrow = *arrows[0];
        EXPECT_TRUE(arrow.IsShootStarted);
        EXPECT_TRUE(arrow.IsBelongLeading);
        EXPECT_NEAR(arrow.MoveSpeed.x, c.direction.x * c.speed, 1e-3f);
        EXPECT_NEAR(arrow.MoveSpeed.y, c.direction.y * c.speed, 1e-3f);
        EXPECT_NEAR(arrow.transform().position().x, bow.x, 1e-4f);
        EXPECT_NEAR(arrow.transform().position().y, bow.y, 1e-4f);
        // a is about 18.43 degrees. Facing left, the arrow's base direction is (-1, 0), and
        // turning that by -18.43 degrees points it up and left, hence the negative angle.
        EXPECT_NEAR(arrow.transform().eulerAngles().z, c.flip ? -a * kRad2Deg : a * kRad2Deg, 1e-2f);
        EXPECT_FALSE(hero_->IsCanShoot) << "the aim freezes";
        // Removed at once, not at the end of a frame, so the next case again finds exactly one
        // arrow.
        Object::DestroyImmediate(&arrows[0]->gameObject());
    }
}

// The animations run "lagong" for the draw, "sheji" for the shot and "daiji" for idle. A finished
// draw must hold its last pose, whereas a finished shot must fall back to idle and clear the
// chest's offset, so the two completions need different handling.
TEST_F(LeadingTest, DrawShootAndIdleAnimations) {
    Press(anchor_);
    EXPECT_EQ(Playing(hero_->gameObject()), "lagong");
    DragTo(anchor_, {2, -1});
    Wait(0.5f);  // "lagong" completes while aiming: the hero keeps the drawn bow
    EXPECT_EQ(Playing(hero_->gameObject()), "lagong");
    hero_->Shoot(0);
    EXPECT_EQ(Playing(hero_->gameObject()), "sheji");
    // Two more frames show that the shot's animation goes on playing and is not replaced at once
    // by idle.
    Tick(2);
    EXPECT_EQ(Playing(hero_->gameObject()), "sheji");
    EXPECT_NE(Chest().offset.rotation, 0.0f) << "the chest keeps its aim while shooting";
    Wait(0.5f);
    EXPECT_EQ(Playing(hero_->gameObject()), "daiji") << "back to idle when the shot's animation ends";
    EXPECT_EQ(Chest().offset.rotation, 0.0f);

    // Aiming again before the shot's animation ends: its completion leaves the new draw alone.
    Press(anchor_);
    DragTo(anchor_, {2, -1});
    hero_->Shoot(0);
    Tick(2);
    Press(anchor_);
    DragTo(anchor_, {2, -1});
    // Longer than the shot's animation would have needed, so a leftover return to idle would have
    // struck by now and replaced "lagong".
    Wait(0.6f);
    EXPECT_EQ(Playing(hero_->gameObject()), "lagong");
    EXPECT_NE(Chest().offset.rotation, 0.0f);
}

// The bow is lowered (the chest turns back within a moment), yet the arc and the aim stay for the
// next press, which takes the aim up again before any drag.
TEST_F(LeadingTest, ATapCancelsTheDrawButLeavesTheArcForTheNextAim) {
    Press(anchor_);
    DragTo(anchor_, {2, -1});
    const Ref<GameObject> line = hero_->LineRender;
    ASSERT_NE(line, nullptr);
    // The drag {2, -1} leaves atan(-0.5), about -0.46. The value is kept to compare with the turn
    // back and with the aim the next press takes up.
    const float aim = Chest().offset.rotation;
    hero_->StopShoot();
    // Two frames are enough for the chest to start turning back but not to arrive, so the
    // comparison below shows a gradual move and not a jump to zero.
    Tick(2);
    EXPECT_EQ(Playing(hero_->gameObject()), "daiji");
    EXPECT_FALSE(hero_->IsCanShoot);
    EXPECT_EQ(hero_->LineRender, line) << "the arc stays on screen";
    ASSERT_NE(aim, 0.0f);
    EXPECT_LT(std::fabs(Chest().offset.rotation), std::fabs(aim)) << "the chest turns back";
    Wait(LeadingManageScript::kLowerSeconds + 0.05f);
    EXPECT_EQ(Chest().offset.rotation, 0.0f) << "the bow is lowered";
    EXPECT_TRUE(Arrows().empty());

    // The pointer stays on the anchor, so the angle found after the next frame cannot come from a
    // drag: it is the one kept through the cancel.
    Press(anchor_);
    Tick(1);
    EXPECT_FLOAT_EQ(Chest().offset.rotation, aim) << "the next press takes up the last aim";
    DragTo(anchor_, {1, -1});
    EXPECT_EQ(hero_->LineRender, line) << "the next aim reuses it";
    hero_->Shoot(0);
    // Shoot leaves the arc in place and RemoveLine takes it away. The following tick lets the
    // removal finish before the Ref is compared with nullptr.
    hero_->RemoveLine();
    Tick(1);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(hero_->LineRender, nullptr);
}

TEST_F(LeadingTest, ThePreviewStartsAtTheArrowheadAndFollowsThePull) {
    Press(anchor_);
    DragTo(anchor_, {1, -0.5f});
    Wait(0.4f);  // the draw has ended: the bones stand still between the aim and this check
    const GameObject& line = *hero_->LineRender;
    // Fatal, because the first two dots are read by index below.
    ASSERT_GE(line.transform().childCount(), 2u);
    const auto* script = line.GetComponent<LineScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_FLOAT_EQ(script->_powerParameter, power_);
    const Vector3 head = BoneWorld("jiantou");
    const Vector3 first = line.transform().GetChild(0).position();
    EXPECT_NEAR(first.x, head.x, 1e-4f);
    EXPECT_NEAR(first.y, head.y, 1e-4f);
    // The second dot lies one fixed step of flight along the shot.
    const float a = std::atan(0.5f);
    // The drag is 1.118 long, under the cap of 2, so the speed is 1.118 * power_. Its level part
    // is cos(atan(0.5)) * 1.118 = 1 times power_, which puts the second dot power_ *
    // fixedDeltaTime further along x.
    const float speed = std::hypot(1.0f, 0.5f) * power_;
    const Vector3 second = line.transform().GetChild(1).position();
    EXPECT_NEAR(second.x - first.x, std::cos(a) * speed * Time::fixedDeltaTime, 1e-3f);
    EXPECT_GT(second.y, first.y);
}

TEST_F(LeadingTest, FireOnTheBowOnlyForRunsOfTwoOrMore) {
    struct Case {
        int run;
        const char* fire;  // nullptr: none
    };
    // The run picks the effect: none below 2, one of its own for 2 and 3, and the fourth from 4
    // upwards. The case of 7 checks that a long run stays on the last effect and does not look for
    // one that isn't there.
    for (const Case c :
         {Case{0, nullptr}, Case{1, nullptr}, Case{2, "BowFire2(Clone)"}, Case{3, "BowFire3(Clone)"},
          Case{4, "BowFire4(Clone)"}, Case{7, "BowFire4(Clone)"}}) {
        SCOPED_TRACE(c.run);
        // Run 3 alone is played facing left, so the mirrored flip and angle are covered in the
        // same loop.
        hero_->UpdateLeading(c.run == 3);
        Press(anchor_, c.run);
        DragTo(anchor_, {2, -1});
        Wait(0.4f);
        if (c.fire == nullptr) {
            EXPECT_EQ(hero_->FireEffect, nullptr);
            // With no fire to inspect, the draw is cancelled here so that it does not run into the
            // next case.
            hero_->StopShoot();
            continue;
        }
        ASSERT_NE(hero_->FireEffect, nullptr);
        const GameObject& fire = *hero_->FireEffect;
        EXPECT_EQ(fire.name, c.fire);
        EXPECT_EQ(fire.transform().parent(), &hero_->transform());
        EXPECT_EQ(SkeletonOf(fire).flipX(), c.run == 3) << "mirrored with the hero";
        EXPECT_EQ(Playing(fire), "newAnimation");
        const Vector3 bow = BoneWorld("jian");
        EXPECT_NEAR(fire.transform().position().x, bow.x, 1e-4f);
        EXPECT_NEAR(fire.transform().position().y, bow.y, 1e-4f);
        const float a = hero_->_offsetRotation * kRad2Deg;
        // The drag {2, -1} makes the aim about -26.57 degrees. Facing right the fire is turned by
        // the opposite, +26.57, to point up along the shot; mirrored, it takes the aim's own sign.
        EXPECT_NEAR(fire.transform().eulerAngles().z, c.run == 3 ? a : -a, 1e-3f);
        const Ref<GameObject> kept = hero_->FireEffect;
        hero_->Shoot(c.run);
        hero_->RemoveLine();
        Tick(1);
        EXPECT_EQ(kept, nullptr) << "the fire leaves the bow with the shot";
        // Arrows() returns a list of its own, so destroying arrows while walking through it does
        // not disturb the loop.
        for (ArrowScript* arrow : Arrows()) {
            Object::DestroyImmediate(&arrow->gameObject());
        }
    }
}

// The turn comes in the middle of a draw with fire on the bow, the state with the most to clear.
// The hero's reference to the fire is dropped within the call, while the object itself is checked
// a frame later.
TEST_F(LeadingTest, TurningToTheNextEnemyResetsTheHero) {
    Press(anchor_, 2);
    DragTo(anchor_, {2, -1});
    const Ref<GameObject> fire = hero_->FireEffect;
    ASSERT_NE(fire, nullptr);
    hero_->UpdateLeading(true);
    EXPECT_TRUE(hero_->FlipX);
    EXPECT_TRUE(SkeletonOf(hero_->gameObject()).flipX());
    EXPECT_EQ(Playing(hero_->gameObject()), "daiji");
    EXPECT_EQ(Chest().offset.rotation, 0.0f);
    EXPECT_EQ(hero_->FireEffect, nullptr);
    Tick(1);
    EXPECT_EQ(fire, nullptr);
    hero_->UpdateLeading(false);
    EXPECT_FALSE(SkeletonOf(hero_->gameObject()).flipX());
}

TEST_F(LeadingTest, DeathBleedsOnTheEffectLayerFallsAndStaysDown) {
    // A shot first, so the shot's return to idle is subscribed when the hero dies.
    Press(anchor_);
    DragTo(anchor_, {2, -1});
    hero_->Shoot(0);
    hero_->RemoveLine();
    Wait(0.6f);
    // Taken before Death, whose animation moves the chest; the effects must appear where the chest
    // was when he was hit.
    const Vector3 chest = hero_->GetChestBonePos();
    hero_->Death();
    // The order counts here, as the names are compared as a list in child order.
    EXPECT_EQ(ChildNames(*heroEffects_), (std::vector<std::string>{"HIT2", "PenXue"}));
    for (const auto& effect : heroEffects_->children()) {
        EXPECT_NEAR(effect->transform().position().x, chest.x, 1e-4f);
        EXPECT_NEAR(effect->transform().position().y, chest.y, 1e-4f);
        for (const auto* r : effect->GetComponentsInChildren<ParticleSystemRenderer>()) {
            EXPECT_EQ(r->sortingLayerName(), "Effect") << effect->name;
        }
    }
    EXPECT_EQ(Playing(hero_->gameObject()), "siwang");
    // The particle systems need a few frames to emit before their particles can be counted.
    Tick(3);
    int particles = 0;
    for (const auto* ps : heroEffects_->GetComponentsInChildren<ParticleSystem>()) {
        particles += ps->particleCount();
    }
    EXPECT_GT(particles, 20) << "the blood shows";
    Wait(0.9f);  // "siwang" has completed
    EXPECT_EQ(Playing(hero_->gameObject()), "siwang") << "a dead hero does not stand up to idle";
    // The fall "siwang" is followed by "siwang01", which is the pose he stays in.
    Wait(0.2f);
    EXPECT_EQ(Playing(hero_->gameObject()), "siwang01");

    // No tick comes between this call and the count, so the children must leave the container
    // within the call itself.
    hero_->RemoveEffectAllChild();
    EXPECT_EQ(heroEffects_->transform().childCount(), 0u) << "detached at once";
    // Setting him up for an enemy again is what brings a dead hero back to idle.
    hero_->UpdateLeading(false);
    EXPECT_EQ(Playing(hero_->gameObject()), "daiji");
}

TEST_F(LeadingTest, AHeadShotShowsANewBadgeOnTheCanvasEachTime) {
    Resources::RegisterTemplate("Test/Hint", [](GameObject& root) {
        ActorTemplates::AddPiece(root, ActorTemplates::kHintPiece, "UI", ActorTemplates::Play::Manual);
    });
    // Wires the same hero a second time, now with a badge template, which the fixture's own set-up
    // leaves out.
    ActorTemplates::SetUpLeading(*hero_, *effects_, *heroEffects_, Resources::Load("Test/Hint"));
    GameObject* canvas = GameObject::Find("Canvas");
    hero_->ShootSuccess(2);
    const Ref<GameObject> first = hero_->HintUIRender;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &canvas->transform());
    EXPECT_NE(first->transform().Find("Armature"), nullptr);
    EXPECT_TRUE(SkeletonOf(*first).data().GetAnimation("newAnimation") != nullptr);
    hero_->ShootSuccess(3);
    EXPECT_NE(hero_->HintUIRender, first);
    // The fixture's canvas starts with no children, so the two found here are the badges: a new
    // one does not replace the old, and HintUIRender points to the latest.
    EXPECT_EQ(canvas->transform().childCount(), 2u);
}

}  // namespace
}  // namespace canopy::testing

namespace canopy::testing {
namespace {

// A copy of the hero takes the scene's settings and his aim as it stands, and nothing of a draw in
// progress: it does not aim, and its preview is its own to make.
TEST_F(LeadingTest, ACopyTakesTheSceneFieldsAndTheAimButNotTheDraw) {
    // Both values are set by hand, and 2.5 differs from the usual cap of 2, so a copy that merely
    // started from its defaults would not pass.
    hero_->MaxDistance = 2.5f;
    hero_->_powerParameter = 7.0f;
    Press(anchor_);
    DragTo(anchor_, {-1.0f, -0.6f});
    // These checks make sure the original really has a draw, an arc, a pull and a fire list.
    // Without them the empty fields of the copy would prove nothing.
    ASSERT_TRUE(hero_->IsCanShoot);
    ASSERT_NE(hero_->LineRender, nullptr);
    ASSERT_NE(hero_->Distance, 0.0f) << "the draw has a pull to copy";
    ASSERT_FALSE(hero_->FirePrefabList.empty());

    GameObject& copyObject = Object::Instantiate(hero_->gameObject(), &root_->transform());
    const LeadingManageScript& copy = *copyObject.GetComponent<LeadingManageScript>();
    // The cast limits the comparison to the fields of the shared base, so what belongs to a draw
    // in progress is checked one by one below.
    EXPECT_TRUE(static_cast<const LeadingManageFields&>(copy) ==
                static_cast<const LeadingManageFields&>(*hero_));
    // The copy refers to the same effect group in the scene and does not get one of its own.
    EXPECT_EQ(copy.EffectGroup, hero_->EffectGroup);
    EXPECT_FLOAT_EQ(copy.MaxDistance, 2.5f);
    EXPECT_FALSE(copy.IsCanShoot) << "a copy does not aim";
    EXPECT_EQ(copy.LineRender, nullptr);
    EXPECT_EQ(copy.HintUIRender, nullptr);
    EXPECT_EQ(copy.FireEffect, nullptr);
}

}  // namespace
}  // namespace canopy::testing
