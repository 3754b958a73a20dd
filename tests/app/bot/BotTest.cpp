// The autoplay bot and whole duels through the real scene, physics and input: a perfect bot
// clearing level 1, the cost of a miss before and after the first hit, and a soak of bots of mixed
// skill over many levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/bot/RunRecorder.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/ui/Text.h"
#include "testing/GameSceneFixture.h"

namespace canopy::testing {
namespace {

// Plays duels frame by frame and checks them from two sides: what the recorder saw happen, and
// what the scene and the stored progress say afterwards. In each frame the bot acts first, the
// engine then ticks, and the recorder looks at the result last, so it sees the outcome of that
// frame's input. The scripted tests run this loop through a shared helper and force single shots
// to reach the situation they need. The soak writes the loop out itself, because it checks its
// time limits after each frame.
class DuelTest : public GameSceneTest {
protected:
    // Runs bot and recorder until `done` or `limit` frames; returns the frames run.
    template <class F>
    int PlayUntil(AutoplayBot& bot, RunRecorder& recorder, int limit, F done) {
        // The condition is tested after the frame, so at least one frame runs even when it already
        // holds. Finishing on the last allowed frame returns the same number as running out, so
        // callers check the state afterwards.
        for (int i = 0; i < limit; ++i) {
            bot.Step();
            Tick();
            recorder.Observe();
            if (done()) {
                return i + 1;
            }
        }
        return limit;
    }
    static std::string TextOf(const Ref<GameObject>& view, const char* child) {
        // A missing child or one without a Text yields a marker string, so a comparison fails with
        // a readable message and no null is followed.
        Transform* t = view->transform().Find(child);
        return t != nullptr && t->gameObject().GetComponent<Text>() != nullptr
                   ? t->gameObject().GetComponent<Text>()->text()
                   : "<missing>";
    }
};

TEST_F(DuelTest, APerfectBotClearsLevelOneAndTheNextLevelIsBuiltBehindTheCover) {
    AutoplayBot bot(BotSettings{1.0f, 5});
    RunRecorder recorder;
    PlayUntil(bot, recorder, 60 * 60, [&] { return !recorder.duels().empty(); });
    // Running out of frames leaves the list empty, so this must stop the test before the first
    // element is read.
    ASSERT_EQ(recorder.duels().size(), 1u);
    const DuelRecord& duel = recorder.duels()[0];
    EXPECT_EQ(duel.level, 1);
    EXPECT_TRUE(duel.won);
    EXPECT_EQ(duel.hits, duel.shots) << "a perfect bot never misses";
    EXPECT_TRUE(game().IsBoss) << "the level ended on the boss";
    LocalData& data = LocalData::instance();
    EXPECT_EQ(data.GetAchieveLevel(), 2);
    EXPECT_EQ(data.GetScore(), duel.score);
    EXPECT_EQ(data.GetMaxScore(), duel.score);
    EXPECT_GT(duel.score, 0);

    // The black cover comes up over the new level, goes, and level 2 is played.
    bool covered = false;
    // The cover is gone again by the time play starts, so its appearance is latched on the way.
    PlayUntil(bot, recorder, 60 * 8, [&] {
        covered = covered || game().BlackScreenRender != nullptr;
        return game().IsStartGame;
    });
    EXPECT_TRUE(covered);
    EXPECT_EQ(GameManageScript::Level, 2);
    EXPECT_EQ(game().ShootMonsterNum, 0);
    EXPECT_FALSE(game().IsBoss);
}

TEST_F(DuelTest, AFirstShotMissOnlyBringsTheHandBack) {
    AutoplayBot bot(BotSettings{1.0f, 6});
    RunRecorder recorder;
    bot.ForceNextShot(AutoplayBot::Aim::Miss);
    // Stops while the arrow is still in flight. Shooting is then switched off, so no second arrow
    // can blur what this one miss did.
    PlayUntil(bot, recorder, 60 * 20, [&] { return bot.shotsReleased() == 1 && game().IsShooting; });
    bot.shoot = false;
    PlayUntil(bot, recorder, 60 * 5, [&] { return !game().IsShooting; });
    EXPECT_TRUE(game().IsStartGame);
    EXPECT_TRUE(game().IsCanShoot);
    EXPECT_NE(game().GestureRender, nullptr);
    EXPECT_EQ(game().ShootMonsterNum, 0);
    Tick(200);
    EXPECT_FALSE(scene_.settleView->activeSelf());
    EXPECT_TRUE(recorder.duels().empty());
}

TEST_F(DuelTest, AMissAfterAHitLosesTheRunAndTheSettlementShowsTheStoredBest) {
    AutoplayBot bot(BotSettings{1.0f, 7});
    RunRecorder recorder;
    bot.ForceNextShot(AutoplayBot::Aim::Head);
    PlayUntil(bot, recorder, 60 * 20, [&] { return game().ShootMonsterNum == 1; });
    LocalData& data = LocalData::instance();
    // Read before the miss sets the stored score to 0; the best score and the duel's record are
    // compared with it later.
    const int scored = data.GetScore();
    ASSERT_EQ(scored, 2) << "a head shot at level 1 is worth 2";
    EXPECT_EQ(data.GetShootHeadNum(), 0) << "the run of head shots is stored only when a level is won";

    PlayUntil(bot, recorder, 60 * 10, [&] { return game().IsCanShoot; });
    bot.ForceNextShot(AutoplayBot::Aim::Miss);
    PlayUntil(bot, recorder, 60 * 10, [&] { return !game().IsStartGame; });
    EXPECT_EQ(data.GetScore(), 0) << "at once, before the enemy has shot";
    EXPECT_EQ(data.GetShootHeadNum(), 0);
    EXPECT_EQ(data.GetMaxScore(), scored);
    EXPECT_FALSE(scene_.settleView->activeSelf());

    // Keeps the bot from pressing its way out of the settlement view before the texts are read.
    bot.useMenus = false;
    PlayUntil(bot, recorder, 60 * 10, [&] { return scene_.settleView->activeSelf(); });
    ASSERT_TRUE(scene_.settleView->activeSelf()) << "the enemy's answer kills the hero";
    EXPECT_EQ(TextOf(scene_.settleView, SettleViewScript::kBestChild), std::to_string(scored));
    EXPECT_EQ(TextOf(scene_.settleView, SettleViewScript::kLevelChild), "1");
    ASSERT_EQ(recorder.duels().size(), 1u);
    EXPECT_FALSE(recorder.duels()[0].won);
    EXPECT_EQ(recorder.duels()[0].score, scored);
}

int SoakLevels() {
    const char* text = std::getenv("CANOPY_SOAK_LEVELS");
    // atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative setting
    // falls back to 200.
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST_F(DuelTest, BotsOfMixedSkillPlayManyLevelsWithoutASoftlock) {
    struct Player {
        float skill;
        std::uint32_t seed;
    };
    const Player players[] = {{1.0f, 11}, {0.9f, 12}, {0.6f, 13}, {0.3f, 14}};
    const int total = SoakLevels();
    // Rounds up so that four equal shares cover the total: 200 gives 50 each, 201 gives 51 each
    // and 204 played.
    const int each = (total + 3) / 4;
    // A duel of the longest level, missing now and then before its first hit, stays well inside
    // this; past it the game is stuck.
    constexpr int kDuelFrameBound = 60 * 120;
    int played = 0;
    for (const Player& p : players) {
        // The store is emptied before the scene starts, so the stored best and level come from
        // this player's duels alone and can be matched exactly with its recorder.
        PlayerPrefs::DeleteAll();
        Start(p.seed);
        AutoplayBot bot(BotSettings{p.skill, p.seed});
        RunRecorder recorder;
        int idle = 0;
        while (static_cast<int>(recorder.duels().size()) < each) {
            bot.Step();
            Tick();
            recorder.Observe();
            ASSERT_LT(recorder.openFrames(), kDuelFrameBound)
                << "skill " << p.skill << " seed " << p.seed << ": the duel at level "
                << GameManageScript::Level << " has not ended (" << recorder.openFrames() / 60
                << " s; started " << game().IsStartGame << ", can shoot " << game().IsCanShoot
                << ", in flight " << game().IsShooting << ", hits " << game().ShootMonsterNum << ", shots "
                << bot.shotsReleased() << ")";
            // Counts frames in a row with no duel open. The limit on open frames can't notice a
            // duel that never begins; this one does, after 1800 frames.
            idle = recorder.isOpen() ? 0 : idle + 1;
            ASSERT_LT(idle, 60 * 30) << "skill " << p.skill << ": no duel starts";
        }
        LocalData& data = LocalData::instance();
        // The store holds the next level to play: a highest win of 7 means 8, and a player without
        // a win stays at 1.
        EXPECT_EQ(data.GetAchieveLevel(), std::max(1, recorder.highestWon() + 1)) << "skill " << p.skill;
        EXPECT_EQ(data.GetMaxScore(), recorder.bestScore()) << "skill " << p.skill;
        const DuelRecord& last = recorder.duels().back();
        // The loop ends on the frame that records the last duel, so the store still shows its
        // result: the running score after a win, 0 after a loss.
        EXPECT_EQ(data.GetScore(), last.won ? last.score : 0) << "skill " << p.skill;
        for (const DuelRecord& d : recorder.duels()) {
            EXPECT_LE(d.hits, d.shots);
            EXPECT_LE(d.headShots, d.hits);
        }
        played += static_cast<int>(recorder.duels().size());
        RecordProperty("duels_skill_" + std::to_string(static_cast<int>(p.skill * 100)),
                       static_cast<int>(recorder.duels().size()));
    }
    EXPECT_GE(played, total);
}

}  // namespace
}  // namespace canopy::testing
