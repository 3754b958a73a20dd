// What the controller's signals tell a listener over a scripted run: a level won through a head
// shot and the boss, the next level lost by a miss after a hit, and a third duel given up. Every
// signal is written down as a line, in the order it came, with its payload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowFixture.h"

namespace canopy::testing {
namespace {

const char* ZoneName(ShotZone zone) {
    switch (zone) {
        case ShotZone::Head:
            return "head";
        case ShotZone::Body:
            return "body";
        case ShotZone::Miss:
            return "miss";
    }
    return "?";
}

const char* EndName(DuelEnd end) {
    switch (end) {
        case DuelEnd::Won:
            return "won";
        case DuelEnd::Lost:
            return "lost";
        case DuelEnd::Abandoned:
            return "abandoned";
    }
    return "?";
}

std::string DigestText(const DuelDigest& d) {
    return "level " + std::to_string(d.level) + " score " + std::to_string(d.score) + " kills " +
           std::to_string(d.kills) + " boss " + std::to_string(d.bossDamage) + " run " +
           std::to_string(d.headRun) + (d.newBest ? " best" : "");
}

class SignalsTest : public FlowTest {
protected:
    // Writes every signal of the scene's controller into log_.
    void Listen() {
        DuelSignals& s = game_->Signals;
        s.PhaseChanged.Add(Callback<DuelPhase, DuelPhase>::FromLambda([this](DuelPhase from, DuelPhase to) {
            log_.push_back(std::string("phase ") + NameOf(from) + " > " + NameOf(to));
        }));
        s.DuelStarted.Add(Callback<const DuelDigest&>::FromLambda(
            [this](const DuelDigest& d) { log_.push_back("started " + DigestText(d)); }));
        s.DrawStarted.Add(Callback<>::FromLambda([this] { log_.emplace_back("draw"); }));
        s.DrawCancelled.Add(Callback<>::FromLambda([this] { log_.emplace_back("draw cancelled"); }));
        s.ShotReleased.Add(Callback<int>::FromLambda(
            [this](int run) { log_.push_back("released run " + std::to_string(run)); }));
        s.ShotJudged.Add(Callback<const ShotJudgement&>::FromLambda([this](const ShotJudgement& j) {
            log_.push_back(std::string("judged ") + ZoneName(j.zone) + " " + std::to_string(j.points) +
                           " run " + std::to_string(j.headRun) + (j.boss ? " boss" : "") +
                           (j.fatal ? " fatal" : "") + (j.bestRaised ? " raised" : ""));
        }));
        s.BossArrived.Add(Callback<>::FromLambda([this] { log_.emplace_back("boss arrived"); }));
        s.LevelWon.Add(Callback<int>::FromLambda(
            [this](int level) { log_.push_back("won level " + std::to_string(level)); }));
        s.RunLost.Add(Callback<int, bool>::FromLambda([this](int score, bool best) {
            log_.push_back("run lost " + std::to_string(score) + (best ? " best" : ""));
        }));
        s.AnswerLoosed.Add(Callback<>::FromLambda([this] { log_.emplace_back("answer loosed"); }));
        s.HeroStruck.Add(Callback<>::FromLambda([this] { log_.emplace_back("hero struck"); }));
        s.DuelAbandoned.Add(Callback<const DuelDigest&>::FromLambda(
            [this](const DuelDigest& d) { log_.push_back("abandoned " + DigestText(d)); }));
        s.DuelEnded.Add(
            Callback<const DuelDigest&, DuelEnd>::FromLambda([this](const DuelDigest& d, DuelEnd e) {
                log_.push_back(std::string("ended ") + EndName(e) + " " + DigestText(d));
            }));
    }

    // The lines written since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log_);
        return taken;
    }

    void Tap() {
        Input::InjectPointerDown({360, 400});
        Tick();
        Input::InjectPointerUp({360, 400});
        Tick();
    }

    std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(SignalsTest, AScriptedRunReportsEachMomentInOrderWithItsState) {
    BuildScene();
    Listen();
    Enter();
    EXPECT_EQ(Take(), (Lines{"phase closed > entering", "phase entering > aiming",
                             "started level 1 score 0 kills 0 boss 0 run 0"}));

    // A tap draws and lets go without a shot; a first miss is free and play goes on.
    Tap();
    ShootMiss();
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_EQ(Take(), (Lines{"draw", "draw cancelled", "draw", "phase aiming > flying", "released run 0",
                             "phase flying > aiming", "judged miss 0 run 0"}));

    // Level 1: two monsters (a head shot, then a body hit), then the boss takes 3 + 3 of his 6.
    Hit("Head");
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_EQ(Take(), (Lines{"draw", "phase aiming > flying", "released run 0", "phase flying > moving on",
                             "judged head 2 run 1 raised", "phase moving on > aiming"}));
    Hit("Body");
    ASSERT_TRUE(WaitCanShoot());
    EXPECT_EQ(Take(), (Lines{"draw", "phase aiming > flying", "released run 1", "phase flying > moving on",
                             "judged body 1 run 0 raised", "boss arrived", "phase moving on > aiming"}));
    Hit("Body");
    ASSERT_TRUE(WaitCanShoot());
    Take();
    Hit("Body");
    EXPECT_EQ(Take(), (Lines{"draw", "phase aiming > flying", "released run 0", "phase flying > moving on",
                             "phase moving on > level won", "judged body 3 run 0 boss raised", "won level 1",
                             "ended won level 1 score 9 kills 4 boss 6 run 0 best"}));

    // The next level starts as the cover lifts, with the score carried in.
    ASSERT_TRUE(WaitCanShoot(6.0f));
    EXPECT_EQ(Take(),
              (Lines{"phase level won > aiming", "started level 2 score 9 kills 0 boss 0 run 0 best"}));

    // Level 2: a hit, then a miss: the run is lost; the enemy answers and the duel ends as the
    // settlement view is asked for.
    Hit("Body");
    ASSERT_TRUE(WaitCanShoot());
    Take();
    ShootMiss();
    ASSERT_TRUE(WaitFor([this] { return Views(EventName::GameViewToSettleView) > 0; }, 6.0f));
    EXPECT_EQ(Take(), (Lines{"draw", "phase aiming > flying", "released run 0", "phase flying > lost",
                             "judged miss 0 run 0 fatal", "run lost 11 best", "answer loosed", "hero struck",
                             "ended lost level 2 score 11 kills 1 boss 0 run 0 best"}));

    // A new duel at level 2 is given up after a hit: it ends as abandoned, with what it had earned.
    EventCenter::Broadcast(EventName::SettleViewToMainView);
    Tick();
    EXPECT_EQ(Take(), Lines{"phase lost > closed"});
    Enter();
    Hit("Body");
    ASSERT_TRUE(WaitCanShoot());
    const Lines replay = Take();
    EXPECT_NE(std::find(replay.begin(), replay.end(), "judged body 2 run 0"), replay.end())
        << "2 points do not raise the best of 11";
    game_->InitGame();
    EXPECT_EQ(Take(),
              (Lines{"abandoned level 2 score 2 kills 1 boss 0 run 0",
                     "ended abandoned level 2 score 2 kills 1 boss 0 run 0", "phase aiming > closed"}));
}

// Put aside behind the main view before anything is spent, a duel is not ended, and resuming it
// does not start it again.
TEST_F(SignalsTest, ADuelPutAsideAndResumedIsOneDuel) {
    BuildScene();
    Listen();
    Enter();
    Take();
    game_->OnClickBackBtn();
    Tick();
    Enter();
    EXPECT_EQ(Take(), (Lines{"phase aiming > closed", "phase closed > entering", "phase entering > aiming"}));
}

}  // namespace
}  // namespace canopy::testing
