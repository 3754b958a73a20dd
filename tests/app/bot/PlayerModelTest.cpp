// The player models the bot measures the levels with: each draws its errors with the spreads it
// names, a seed repeats its shots, and the bot's finger draws the pull the plan says.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "app/bot/PlayerModel.h"
#include "game/duel/LeadingManageScript.h"
#include "testing/GameSceneFixture.h"

namespace canopy::testing {
namespace {

// Checks how PlayerHand turns a PlayerModel and a seed into a stream of ShotPlans. The first tests
// draw plans straight from a hand, without a scene: one reduces thousands of them to means and
// spreads, the others compare single plans exactly. The last test hands a model without spreads to
// the bot in the game scene, steps bot and game in turn until one arrow is released, and reads the
// draw off the hero.
constexpr float kDegToRad = 0.017453292f;

struct Moments {
    double mean = 0;
    double spread = 0;
};

// Takes two passes, since the squares need the finished mean, and divides by n - 1 for the sample
// spread: values 1, 2, 3 give mean 2 and spread sqrt(2 / 2) = 1. It needs at least two plans; a
// single one would divide zero by zero.
template <class F>
Moments MomentsOf(const std::vector<ShotPlan>& plans, F value) {
    double sum = 0;
    double squares = 0;
    for (const ShotPlan& p : plans) {
        sum += value(p);
    }
    const double mean = sum / static_cast<double>(plans.size());
    for (const ShotPlan& p : plans) {
        squares += (value(p) - mean) * (value(p) - mean);
    }
    return {mean, std::sqrt(squares / static_cast<double>(plans.size() - 1))};
}

TEST(PlayerModelTest, EachPlayerErrsWithTheSpreadsItNames) {
    struct Case {
        const char* name;
        PlayerModel model;
    };
    const Case cases[] = {
        {"novice", *PlayerModel::Named("novice")},
        {"casual", *PlayerModel::Named("casual")},
        {"good", *PlayerModel::Named("good")},
        {"skill 0.3", PlayerModel::FromSkill(0.3f)},
        {"made up", PlayerModel{9.0f, 0.4f, 2.6f, 1.2f, 0.25f, 0.7f}},
    };
    constexpr int kShots = 20000;
    for (const Case& c : cases) {
        // The fixed seed draws the same samples on each run, so the tolerances below cannot pass
        // once and fail the next time.
        PlayerHand hand(c.model, 17);
        std::vector<ShotPlan> plans;
        for (int i = 0; i < kShots; ++i) {
            plans.push_back(hand.Next());
        }
        // Sample figures of 20000 draws lie within a few percent of the model's.
        const Moments aim = MomentsOf(plans, [](const ShotPlan& p) { return p.aimError; });
        const double aimSpread = c.model.aimSpreadDegrees * kDegToRad;
        EXPECT_NEAR(aim.spread, aimSpread, 0.03 * aimSpread) << c.name;
        // The mean of n draws strays by about spread / sqrt(n); four times that is allowed. For 9
        // degrees that is 4 * 0.157 / 141.4, about 0.0044 radians.
        EXPECT_NEAR(aim.mean, 0.0, 4 * aimSpread / std::sqrt(kShots)) << c.name;
        const Moments pull = MomentsOf(plans, [](const ShotPlan& p) { return p.pull; });
        EXPECT_NEAR(pull.mean, c.model.pull, 0.01) << c.name;
        // The added 1e-6 leaves room for rounding when a model's pull spread is zero.
        EXPECT_NEAR(pull.spread, c.model.pullSpread, 0.03 * c.model.pullSpread + 1e-6) << c.name;
        const Moments reaction =
            MomentsOf(plans, [](const ShotPlan& p) { return static_cast<double>(p.reactionFrames) / 60.0; });
        EXPECT_NEAR(reaction.mean, c.model.reactionSeconds, 0.01) << c.name;
        // Reactions come in whole frames of 1/60 s, which distorts a small spread; the fixed 0.005
        // allows for that.
        EXPECT_NEAR(reaction.spread, c.model.reactionSpread, 0.05 * c.model.reactionSpread + 0.005) << c.name;
        // Counting a head shot as 1 and others as 0 makes the mean the share of head shots.
        const Moments head = MomentsOf(plans, [](const ShotPlan& p) { return p.head ? 1.0 : 0.0; });
        EXPECT_NEAR(head.mean, c.model.headChance, 0.015) << c.name;
        for (const ShotPlan& p : plans) {
            ASSERT_EQ(p.intendedPull, c.model.pull) << c.name;
        }
    }
}

TEST(PlayerModelTest, APerfectPlayerNeverErrsAndNamesOutsideTheListAreRefused) {
    PlayerHand hand(PlayerModel::FromSkill(1.0f), 3);
    for (int i = 0; i < 200; ++i) {
        const ShotPlan p = hand.Next();
        ASSERT_EQ(p.aimError, 0.0f);
        ASSERT_EQ(p.pull, AutoplayBot::kPull);
    }
    EXPECT_FALSE(PlayerModel::Named("expert"));
    EXPECT_FALSE(PlayerModel::Named("Novice"));
    EXPECT_FALSE(PlayerModel::Named(""));
    // The older scale: ten degrees at skill 0, one at the demo's 0.9.
    EXPECT_FLOAT_EQ(PlayerModel::FromSkill(0.0f).aimSpreadDegrees, 10.0f);
    EXPECT_NEAR(PlayerModel::FromSkill(0.9f).aimSpreadDegrees, 1.0f, 1e-5f);
    // Skill below 0 is held at 0: the straight line through the two points above would give 30
    // degrees here.
    EXPECT_FLOAT_EQ(PlayerModel::FromSkill(-2.0f).aimSpreadDegrees, 10.0f);
}

TEST(PlayerModelTest, ASeedRepeatsItsShotsAndAnotherSeedDoesNot) {
    const PlayerModel novice = *PlayerModel::Named("novice");
    PlayerHand a(novice, 41);
    PlayerHand b(novice, 41);
    PlayerHand c(novice, 42);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const ShotPlan x = a.Next();
        const ShotPlan y = b.Next();
        const ShotPlan z = c.Next();
        ASSERT_EQ(x.aimError, y.aimError) << "shot " << i;
        ASSERT_EQ(x.pull, y.pull) << "shot " << i;
        ASSERT_EQ(x.reactionFrames, y.reactionFrames) << "shot " << i;
        ASSERT_EQ(x.head, y.head) << "shot " << i;
        // Two seeds may agree on a shot by chance, so differences are counted, not demanded of
        // each shot.
        differ += x.aimError != z.aimError ? 1 : 0;
    }
    EXPECT_GT(differ, 90);
}

class PlayerModelSceneTest : public GameSceneTest {};

TEST_F(PlayerModelSceneTest, TheFingerDrawsThePullOfTheModel) {
    // A steady hand that means to draw short of the cap: the hero's pull is what it drew.
    for (const float pull : {1.4f, 1.8f, 2.6f}) {
        PlayerPrefs::DeleteAll();
        Start(9);
        AutoplayBot bot(BotSettings{1.0f, 9, PlayerModel{0.0f, 0.0f, pull, 0.3f, 0.0f, 0.0f}});
        const LeadingManageScript* hero = game().Leading->GetComponent<LeadingManageScript>();
        ASSERT_NE(hero, nullptr);
        // Stays negative if the bot never aims, so the comparison at the end fails.
        float drawn = -1;
        for (int i = 0; i < 60 * 20 && bot.shotsReleased() == 0; ++i) {
            bot.Step();
            Tick();
            // Read only while aiming, so the value kept is the last one seen before the release.
            if (bot.isAiming()) {
                drawn = hero->Distance;
            }
        }
        ASSERT_EQ(bot.shotsReleased(), 1) << "pull " << pull;
        EXPECT_NEAR(drawn, std::min(pull, hero->MaxDistance), 0.02f) << "pull " << pull;
    }
}

}  // namespace
}  // namespace canopy::testing
