// The enemy driven as the controller drives it: arrivals on the target branch, the reaction to each
// grade of hit, the four deaths, the boss that survives and jumps on, and the answering arrow.
#include <algorithm>
#include <cmath>
#include <functional>

#include "ActorFixture.h"
#include "config/DataManager.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "platform/core/Random.h"
#include "platform/log/LogCapture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/skeleton/Bone.h"

namespace canopy::testing {
namespace {

// Puts an enemy on the target branch, strikes it and follows its skeleton, effects, haptics and
// lifetime frame by frame. TargetManageScript sits on container_, which holds the current enemy
// and most effect copies as siblings, so the helpers tell them apart by name. A test first creates
// an enemy, waits until it has landed, notes positions and names, and only then hits it, because
// the hit changes the pose at once. A Ref kept beside the plain reference shows when the enemy is
// gone. The ends of animations and flights are bracketed by two waits, one just before and one
// just after.
class TargetTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        container_ = &GameObject::Create("Target", &moveGroup_->transform());
        target_ = &container_->AddComponent<TargetManageScript>();
        ActorTemplates::SetUpTarget(*target_, *effects_);
        // A fixed seed makes the choice of monster and dressing the same on every run.
        Random::InitState(7);
    }

    // Needs a live enemy, since Target is dereferenced directly. The reference must not be used
    // after the enemy is destroyed.
    GameObject& Enemy() const { return *target_->Target; }
    // The container's effect copies made since `before` (names without the copy suffix).
    std::vector<std::string> NewEffects(const std::vector<std::string>& before) const {
        // Works as a difference that respects duplicates: each earlier name cancels one present
        // name. With {"HIT1"} before and {"HIT1", "HIT1"} now, one "HIT1" is reported as new.
        std::vector<std::string> now = ChildNames(*container_);
        std::vector<std::string> added;
        std::vector<std::string> left = before;
        for (const std::string& n : now) {
            auto it = std::find(left.begin(), left.end(), n);
            if (it != left.end()) {
                left.erase(it);
            } else if (n + "(Clone)" != Enemy().name) {
                // The enemy is a child of the same container, so it is left out by its full name;
                // otherwise a call with an empty `before` would list it as an effect.
                added.push_back(n);
            }
        }
        return added;
    }
    // Adds the slot's place in the skeleton to the enemy's position, which is right only for an
    // enemy that is neither turned nor scaled.
    Vector3 SlotWorld(const GameObject& enemy, const char* slot) const {
        const Slot& s = *SkeletonOf(enemy).GetSlot(slot);
        const Vector3 p = enemy.transform().position();
        return {p.x + s.globalX(), p.y + s.globalY(), 0};
    }
    Vector3 BoneWorld(const GameObject& enemy, const char* bone) const {
        const Bone& b = *SkeletonOf(enemy).GetBone(bone);
        const Vector3 p = enemy.transform().position();
        return {p.x + b.globalX(), p.y + b.globalY(), 0};
    }
    // A monster that has landed and idles.
    GameObject& LandedMonster(bool flip = false) {
        // The drop takes 0.4 s, so after 0.5 s the monster stands still and idles.
        target_->CreateMonster(flip);
        Wait(0.5f);
        return Enemy();
    }
    GameObject& LandedBoss(bool flip = false) {
        target_->CreateBoss(flip);
        Wait(0.8f);
        // The boss's landing records a Medium impact, which would otherwise be mixed with those of
        // the hits under test.
        haptics_->Clear();
        return Enemy();
    }

    GameObject* container_ = nullptr;
    TargetManageScript* target_ = nullptr;
};

TEST_F(TargetTest, AMonsterDropsOntoTheTargetBranchDressedFromItsTable) {
    const Vector3 p = StandOf(GameManageScript::TargetBranch);
    bool seen[2] = {false, false};
    // The kind of monster is drawn at random, so up to 12 are created until both have been seen.
    // Each one replaces the last, and the facing alternates.
    for (int attempt = 0; attempt < 12 && !(seen[0] && seen[1]); ++attempt) {
        target_->CreateMonster(attempt % 2 == 1);
        GameObject& enemy = Enemy();
        SCOPED_TRACE(enemy.name);
        const bool m = enemy.name.rfind("hnpc_m", 0) == 0;
        ASSERT_TRUE(m || enemy.name.rfind("hnpc_s", 0) == 0);
        seen[m ? 0 : 1] = true;
        EXPECT_EQ(enemy.name.find("Boss"), std::string::npos);
        EXPECT_EQ(enemy.transform().parent(), &container_->transform());
        EXPECT_EQ(SkeletonOf(enemy).flipX(), attempt % 2 == 1);
        EXPECT_EQ(SkeletonOf(enemy).data().name, m ? "hnpc_m" : "hnpc_s");
        EXPECT_EQ(Playing(enemy), "chuchang");
        EXPECT_NEAR(enemy.transform().position().y, p.y + 0.5f, 1e-4f);
        EXPECT_NEAR(enemy.transform().position().x, p.x, 1e-4f);
        // With nothing to subtract, this lists everything in the container but the enemy. A single
        // entry proves that nothing from the previous round is left; children waiting for
        // destruction are not listed.
        const std::vector<std::string> others = NewEffects({});
        EXPECT_EQ(others, std::vector<std::string>{"chuchangxiao"})
            << "the old enemy and its effects are gone";

        // Dressed: every dressing slot shows what one row of the monster's type names.
        const DataManager& data = DataManager::instance();
        const DataOneLine& parts = *data.GetPartName();
        bool matched = false;
        // Rows are numbered from 10001 for "hnpc_m" and from 20001 for "hnpc_s". The loop stops at
        // the first missing number, so a gap in the table would hide the rows behind it.
        for (int i = 1; const DataOneLine* row = data.targetData.GetData((m ? 1 : 2) * 10000 + i); ++i) {
            bool all = true;
            // The same key links two tables: `parts` gives the slot's name and `row` the display
            // that slot should show. The null tests come first so that an empty slot counts as a
            // mismatch.
            for (int key = 1; key <= 13; ++key) {
                const Slot* slot = SkeletonOf(enemy).GetSlot(parts.GetString(std::to_string(key)));
                all = all && slot != nullptr && slot->display() != nullptr &&
                      slot->display()->name == row->GetString(std::to_string(key));
            }
            matched = matched || all;
        }
        EXPECT_TRUE(matched) << "the displays match a dressing row of the monster's type";

        // In-circ: slow at first, landing hard.
        Tick(12);  // 0.2 s of the 0.4 s drop
        // Halfway through, the in-circ curve has covered 1 - sqrt(1 - 0.25) = 0.134 of the 0.5
        // drop, which leaves the monster 0.433 up. An even fall would already be at 0.25.
        EXPECT_GT(enemy.transform().position().y, p.y + 0.4f);
        Wait(0.3f);
        EXPECT_NEAR(enemy.transform().position().y, p.y, 1e-4f);
        EXPECT_EQ(Playing(enemy), "daiji");
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both monsters come up";
    EXPECT_TRUE(haptics_->impacts().empty()) << "a monster lands quietly";
}

// Each grade of hit on a monster: its effects, animation, haptics and the death that follows.
TEST_F(TargetTest, HitReactionsAndDeathsByHeadShotRun) {
    // Siwang falls on the spot and is removed when the animation ends, Drop is knocked through the
    // air first, and Explode vanishes within the 20 frames watched below.
    enum class End { Siwang, Drop, Explode };
    struct Case {
        const char* what;
        std::function<void(TargetManageScript&)> hit;
        std::vector<std::string> effects;
        const char* animation;
        // True for head hits. It also decides below whether the effects are expected at the head
        // or at the upper body.
        bool splash;
        std::vector<HapticImpact> haptics;
        End end;
    };
    const std::vector<Case> cases = {
        {"body",
         [](TargetManageScript& t) { t.ShootBody(); },
         {"HIT1", "XIAObaoxue"},
         "beiji",
         false,
         {},
         End::Siwang},
        {"first head shot",
         [](TargetManageScript& t) { t.OnceShootHead(); },
         {"HIT1", "Bigbaoxue"},
         "baotou",
         true,
         {HapticImpact::Light},
         End::Siwang},
        {"second in a row",
         [](TargetManageScript& t) { t.TwiceShootHead(); },
         {"HIT1", "baotouhuo1", "Bigbaoxue"},
         "baotou",
         true,
         {HapticImpact::Light},
         End::Drop},
        {"third in a row",
         [](TargetManageScript& t) { t.ThreeShootHead(); },
         {"HIT1", "baotouhuo2", "Bigbaoxue"},
         "baotou",
         true,
         {HapticImpact::Light},
         End::Drop},
        {"fourth in a row",
         [](TargetManageScript& t) { t.FourShootHead(); },
         {"HIT1", "baotouhuo3"},
         "baotou",
         true,
         {HapticImpact::Medium},
         End::Explode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& enemy = LandedMonster();
        // `enemy` may be used only while the object lives; `kept` turns null when it is destroyed
        // and can be tested at any time.
        const Ref<GameObject> kept = enemy;
        const Vector3 start = enemy.transform().position();
        // Both slots are read before the hit, because the reaction moves them while the effects
        // stay where they were spawned.
        const Vector3 head = SlotWorld(enemy, "m_tou");
        const Vector3 body = SlotWorld(enemy, "m_shangshen");
        const std::vector<std::string> before = ChildNames(*container_);
        haptics_->Clear();

        c.hit(*target_);
        EXPECT_EQ(NewEffects(before), c.effects);
        // Head hits place their effects at "m_tou", the body hit at "m_shangshen".
        const Vector3 at = c.splash ? head : body;
        for (const auto& e : container_->children()) {
            // Skips the enemy and whatever was there before the hit. Cutting at the bracket turns
            // "HIT1(Clone)" into "HIT1", the form in which `before` holds the names.
            if (e.get() != &enemy && std::find(before.begin(), before.end(),
                                               e->name.substr(0, e->name.find('('))) == before.end()) {
                EXPECT_NEAR(e->transform().position().x, at.x, 1e-4f) << e->name;
                EXPECT_NEAR(e->transform().position().y, at.y, 1e-4f) << e->name;
            }
        }
        EXPECT_EQ(Playing(enemy), c.animation);
        // The splash hangs on the enemy itself and not on the container, so it moves along with
        // the body.
        EXPECT_EQ(enemy.transform().Find("Splash(Clone)") != nullptr, c.splash);
        EXPECT_EQ(haptics_->impacts(), c.haptics);

        switch (c.end) {
            case End::Siwang:
                // By now the short hit animation has given way to the fall. The next two waits set
                // its end between about 0.75 s and 0.95 s after the hit.
                Wait(0.15f);
                EXPECT_EQ(Playing(enemy), "siwang");
                Wait(0.6f);
                EXPECT_NE(kept, nullptr) << "still falling";
                Wait(0.2f);
                EXPECT_EQ(kept, nullptr) << "removed when \"siwang\" ends";
                break;
            case End::Drop: {
                Wait(0.12f);
                EXPECT_EQ(Playing(enemy), "jifei");
                // About 0.82 s after the hit the flight is almost over but the monster still
                // exists, so its offset is close to the full 1 across and 3 up.
                Wait(0.7f);
                ASSERT_NE(kept, nullptr);
                // Away from the hero (he is to the left) and up (he stands lower).
                const Vector3 p = enemy.transform().position();
                EXPECT_NEAR(p.x - start.x, 1.0f, 0.05f);
                EXPECT_NEAR(p.y - start.y, 3.0f, 0.15f);
                Wait(0.15f);
                EXPECT_EQ(kept, nullptr) << "removed when the knock-back ends";
                break;
            }
            case End::Explode: {
                float lowest = 0;
                // The shake swings the root and brings it back to zero, so the lowest x has to be
                // collected frame by frame; a single look at the end would see nothing.
                for (int i = 0; i < 20; ++i) {
                    Tick(1);
                    lowest = std::min(lowest, root_->transform().position().x);
                }
                EXPECT_EQ(kept, nullptr) << "blown apart at once";
                EXPECT_NE(
                    std::find(ChildNames(*container_).begin(), ChildNames(*container_).end(), "DAbaoxuex"),
                    ChildNames(*container_).end());
                EXPECT_NEAR(lowest, -0.4f, 0.05f) << "the view shakes";
                EXPECT_EQ(root_->transform().position(), Vector3::zero());
                break;
            }
        }
    }
}

TEST_F(TargetTest, AKnockedMonsterFliesAwayFromTheHeroAndDownWhenHeIsHigher) {
    // The hero's stand point is now (3.8, 3.0) and the monster's (1.7, 0.5), so he is to the right
    // and higher, and both parts of the knock-back change sign: -1 across and -3 up.
    GameManageScript::LeadingBranch = &MakeBranch("HighBranch", {4.5f, 3.0f, 0});
    GameObject& enemy = LandedMonster(true);  // the hero on the right
    const Ref<GameObject> kept = enemy;
    const Vector3 start = enemy.transform().position();
    target_->ThreeShootHead();
    // The same moment as in the test above: near the end of the flight, but before the monster is
    // removed.
    Wait(0.82f);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(enemy.transform().position().x - start.x, -1.0f, 0.05f);
    EXPECT_NEAR(enemy.transform().position().y - start.y, -3.0f, 0.15f);
}

TEST_F(TargetTest, TheBossArrivesWithAShakeSurvivesHitsAndJumpsOn) {
    // False means that a new boss was created; true, further down, means that the one already
    // standing was kept.
    EXPECT_FALSE(target_->CreateBoss(true));
    GameObject& boss = Enemy();
    const Ref<GameObject> kept = boss;
    EXPECT_NE(boss.name.find("Boss"), std::string::npos);
    EXPECT_EQ(SkeletonOf(boss).data().name, "boss");
    EXPECT_TRUE(SkeletonOf(boss).flipX());
    EXPECT_EQ(NewEffects({}), std::vector<std::string>{"chuchangda"});
    float lowest = 0;
    // These 45 frames, 0.75 s, cover the drop, the shake on landing and the return to idle.
    for (int i = 0; i < 45; ++i) {
        Tick(1);
        lowest = std::min(lowest, root_->transform().position().x);
    }
    EXPECT_EQ(haptics_->impacts(), std::vector<HapticImpact>{HapticImpact::Medium});
    EXPECT_NEAR(lowest, -0.4f, 0.05f);
    EXPECT_EQ(root_->transform().position(), Vector3::zero());
    EXPECT_EQ(Playing(boss), "daiji");

    struct Case {
        const char* what;
        std::function<void(TargetManageScript&)> hit;
        const char* at;
        const char* animation;
    };
    for (const Case& c :
         {Case{"head", [](TargetManageScript& t) { t.TwiceShootHead(); }, "m_tou", "baotou"},
          Case{"body", [](TargetManageScript& t) { t.ShootBody(); }, "m_shangshen", "beiji"}}) {
        SCOPED_TRACE(c.what);
        // Taken before the hit, since the reaction moves the slot away from where the blood is
        // placed.
        const Vector3 at = SlotWorld(boss, c.at);
        c.hit(*target_);
        EXPECT_EQ(Playing(boss), c.animation);
        const Transform* blood = nullptr;
        // The boss's blood is a child of the boss, so it is sought there and not in the container.
        // Keeping the last match picks the newest copy if an earlier one is still present.
        for (std::size_t i = 0; i < boss.transform().childCount(); ++i) {
            if (boss.transform().GetChild(i).gameObject().name == "liuxue(Clone)") {
                blood = &boss.transform().GetChild(i);
            }
        }
        ASSERT_NE(blood, nullptr) << "the boss bleeds";
        EXPECT_NEAR(blood->position().x, at.x, 1e-4f);
        EXPECT_NEAR(blood->position().y, at.y, 1e-4f);
        // A monster is gone within a second of a hit, so 2 s leave enough time for a wrongly
        // started death to show.
        Wait(2.0f);
        EXPECT_NE(kept, nullptr) << "and survives";
    }
    EXPECT_TRUE(target_->CreateBoss(false)) << "the standing boss jumps to the next branch";
    EXPECT_EQ(Playing(boss), "tiao");
    EXPECT_FALSE(SkeletonOf(boss).flipX());
    EXPECT_EQ(Enemy().name, boss.name);
}

// BossDeath takes no argument: the way the boss dies comes from the hit just before it.
TEST_F(TargetTest, TheWinningHitEndsTheBossByHowItStruck) {
    struct Case {
        const char* what;
        bool head;
    };
    for (const Case c : {Case{"head shot: blown apart", true}, Case{"body hit: falls", false}}) {
        SCOPED_TRACE(c.what);
        // A boss that is still standing would jump on instead of being replaced, so the container
        // is emptied to get a new one.
        target_->RemoveAllChild();
        GameObject& boss = LandedBoss();
        const Ref<GameObject> kept = boss;
        const std::vector<std::string> before = ChildNames(*container_);
        c.head ? target_->OnceShootHead() : target_->ShootBody();
        // Called in the same frame as the hit, so the death replaces the hit's reaction instead of
        // waiting for it.
        target_->BossDeath();
        if (c.head) {
            const auto added = NewEffects(before);
            EXPECT_NE(std::find(added.begin(), added.end(), "DAbaoxue"), added.end());
            Tick(1);
            EXPECT_EQ(kept, nullptr);
        } else {
            EXPECT_EQ(Playing(boss), "siwang");
            // Brackets the fall: the boss is still there after 0.6 s and gone after 0.9 s.
            Wait(0.6f);
            EXPECT_NE(kept, nullptr);
            Wait(0.3f);
            EXPECT_EQ(kept, nullptr);
        }
    }
}

// CreateBoss must not take a leftover monster for a standing boss. It returns false both when the
// monster is gone and when it is still in the air.
TEST_F(TargetTest, AfterTheLastMonsterANewBossArrivesWhetherTheMonsterIsGoneOrStillFalling) {
    struct Case {
        const char* what;
        std::function<void(TargetManageScript&)> hit;
        float wait;
    };
    for (const Case& c :
         {Case{"exploded", [](TargetManageScript& t) { t.FourShootHead(); }, 1.0f},
          Case{"still flying off", [](TargetManageScript& t) { t.TwiceShootHead(); }, 0.5f}}) {
        SCOPED_TRACE(c.what);
        const Ref<GameObject> monster = LandedMonster();
        c.hit(*target_);
        // An exploded monster is long gone after 1 s, while one knocked away is still flying at
        // 0.5 s, since that flight lasts beyond 0.8 s.
        Wait(c.wait);
        EXPECT_FALSE(target_->CreateBoss(false));
        EXPECT_NE(Enemy().name.find("Boss"), std::string::npos);
        // The old monster's removal needs one frame to take effect.
        Tick(1);
        EXPECT_EQ(monster, nullptr);
        target_->RemoveAllChild();
    }
}

TEST_F(TargetTest, HitsWithoutAnEnemyDoNothing) {
    LogCapture log;
    target_->ShootBody();
    target_->OnceShootHead();
    target_->FourShootHead();
    target_->ShootLeading({0, 0, 0});
    // The answering arrow leaves only after more than half a second of aiming, so the wait has to
    // outlast that before "no arrow" means anything.
    Wait(1.0f);
    EXPECT_EQ(container_->transform().childCount(), 0u);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_TRUE(haptics_->impacts().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The answering arrow starts along the line from the enemy's upper body to the hero's chest.
TEST_F(TargetTest, TheReturnShotPointsFromTheUpperBodyToTheHerosChest) {
    struct Case {
        const char* what;
        bool flip;
        Vector3 chest;  // relative to the enemy
    };
    // The enemies' art faces left, so a hero on the right goes with flip = true. The four cases
    // cover both facings with the hero above and below.
    for (const Case c : {Case{"hero up and to the right", true, {3.5f, 2.5f, 0}},
                         Case{"hero up and to the left", false, {-3.6f, 2.0f, 0}},
                         Case{"hero down and to the right", true, {4.0f, -1.5f, 0}},
                         Case{"hero down and to the left", false, {-3.0f, -2.5f, 0}}}) {
        SCOPED_TRACE(c.what);
        target_->RemoveAllChild();
        GameObject& enemy = LandedMonster(c.flip);
        const Vector3 p = enemy.transform().position();
        const Vector3 chest{p.x + c.chest.x, p.y + c.chest.y, 0};
        // Read before the enemy turns to aim; this is the pivot from which the expected line is
        // drawn.
        const Vector3 o = BoneWorld(enemy, "m_shangshen");
        target_->ShootLeading(chest);
        EXPECT_EQ(Playing(enemy), "sheji");
        Wait(0.5f);
        EXPECT_TRUE(Arrows().empty()) << "the enemy takes aim first";
        // Checks frame by frame so that the arrow is caught on the frame it appears. At 30 units a
        // second it covers 0.5 in a single frame, which would spoil the launch point check below.
        for (int i = 0; i < 12 && Arrows().empty(); ++i) {
            Tick(1);
        }
        const auto arrows = Arrows();
        ASSERT_EQ(arrows.size(), 1u);
        const ArrowScript& arrow = *arrows[0];
        EXPECT_FALSE(arrow.IsBelongLeading);
        const Vector3 v = arrow.MoveSpeed;
        const float speed = std::hypot(v.x, v.y);
        // The speed does not depend on the distance to the hero; only the direction changes.
        EXPECT_NEAR(speed, 30.0f, 1e-3f);
        const float ex = chest.x - o.x;
        const float ey = chest.y - o.y;
        const float e = std::hypot(ex, ey);
        EXPECT_NEAR(v.x / speed, ex / e, 1e-3f);
        EXPECT_NEAR(v.y / speed, ey / e, 1e-3f);
        // It leaves from the arrow bone, which the turned upper body has put on that line.
        const Vector3 s = BoneWorld(enemy, "m_jian");
        // The cross product divided by the line's length is the distance of the arrow bone from
        // that line. For a line (3, 4) and an offset (0.3, 0.42) it is |1.2 - 1.26| / 5 = 0.012,
        // which would pass.
        EXPECT_LT(std::fabs((s.x - o.x) * ey - (s.y - o.y) * ex) / e, 0.02f);
        EXPECT_NEAR(arrow.transform().position().x, s.x, 1e-3f) << "launched from the arrow bone";
        EXPECT_NEAR(arrow.transform().position().y, s.y, 1e-3f);
        // The next case expects no arrow while its enemy takes aim, so this one must not stay.
        Object::DestroyImmediate(&arrows[0]->gameObject());
    }
}

// Joins both sides: the enemy aims at the real chest bone and the hero's own zone has to report
// the arrow, exactly once although it flies on.
TEST_F(TargetTest, TheReturnShotKillsTheHeroStandingOnHisBranch) {
    GameObject& heroObject =
        Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &root_->transform());
    heroObject.transform().SetPosition(StandOf(GameManageScript::LeadingBranch));
    auto& hero = *heroObject.GetComponent<LeadingManageScript>();
    int hits = 0;
    EventCenter::AddListener(EventName::ShootLeading, CallBack<>::FromLambda([&hits] { ++hits; }));
    LandedMonster(false);
    Tick(1);
    target_->ShootLeading(hero.GetChestBonePos());
    // Covers the aiming, up to about 0.7 s, and the flight: the stand points are 4.38 apart, which
    // takes 0.15 s at 30 units a second.
    Wait(1.2f);
    EXPECT_EQ(hits, 1);
}

// Every effect the hero and the enemy ask for is a particle effect of the group, and every path
// that shows effects finds its names.
TEST_F(TargetTest, EveryEffectNameIsAParticleEffectOfTheGroup) {
    const GameObject& group = *Resources::Load(EffectTemplates::kEffectGroup);
    std::vector<std::string_view> names(EffectTemplates::kHeroEffects.begin(),
                                        EffectTemplates::kHeroEffects.end());
    names.insert(names.end(), EffectTemplates::kEnemyEffects.begin(), EffectTemplates::kEnemyEffects.end());
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const Transform* t = group.transform().Find(name);
        ASSERT_NE(t, nullptr);
        // Find could also be given a path to a deeper object, so the parent is checked as well.
        ASSERT_EQ(t->parent(), &group.transform()) << "a direct child";
        const GameObject& effect = t->gameObject();
        // Collects the effect, its children and its grandchildren; each of them must have both a
        // particle system and a renderer.
        std::vector<const GameObject*> levels = {&effect};
        for (const auto& c : effect.children()) {
            levels.push_back(c.get());
            for (const auto& g : c->children()) {
                levels.push_back(g.get());
            }
        }
        for (const GameObject* o : levels) {
            EXPECT_NE(o->GetComponent<ParticleSystem>(), nullptr) << o->name;
            EXPECT_NE(o->GetComponent<ParticleSystemRenderer>(), nullptr) << o->name;
        }
        // A copy plays at once and takes itself away once it has run out.
        GameObject& copy = Object::Instantiate(effect);
        // The copy is never destroyed by the test, so this Ref turns null only if the effect
        // removes itself.
        const Ref<GameObject> kept = copy;
        Tick(2);
        int particles = 0;
        for (const auto* ps : copy.GetComponentsInChildren<ParticleSystem>()) {
            particles += ps->particleCount();
        }
        EXPECT_GE(particles, 5) << "reads clearly";
        // Also the upper limit for an effect's life: one that runs longer than about 3 s fails
        // here.
        Wait(3.0f);
        EXPECT_EQ(kept, nullptr);
    }

    // Drive every path that shows an effect; none may miss its name.
    LogCapture log;
    GameObject& heroObject =
        Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &root_->transform());
    auto& hero = *heroObject.GetComponent<LeadingManageScript>();
    ActorTemplates::SetUpLeading(hero, *effects_, *heroEffects_);
    hero.Death();
    // The body hit and the four grades of head hit, which together reach the effects a monster can
    // show.
    const std::vector<std::function<void(TargetManageScript&)>> hits = {
        [](TargetManageScript& t) { t.ShootBody(); }, [](TargetManageScript& t) { t.OnceShootHead(); },
        [](TargetManageScript& t) { t.TwiceShootHead(); }, [](TargetManageScript& t) { t.ThreeShootHead(); },
        [](TargetManageScript& t) { t.FourShootHead(); }};
    for (const auto& hit : hits) {
        LandedMonster();
        hit(*target_);
        // Lets each monster's death run to its end, so that effects shown only then are looked up
        // too.
        Wait(1.0f);
    }
    target_->RemoveAllChild();
    LandedBoss();
    target_->OnceShootHead();
    target_->ShootBody();
    target_->BossDeath();
    Wait(0.2f);
    // The text is searched for apart from the error count, so a missed name is caught whatever
    // level it is logged at.
    EXPECT_FALSE(log.Contains("has no effect"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace canopy::testing
