#include "game/duel/DuelScoring.h"

#include "game/flow/LocalData.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {

int DuelScoring::PointsOf(bool boss, bool head, int level) {
    const int points = boss ? 3 : level;
    return head ? points * kHeadMultiplier : points;
}

bool DuelScoring::StoreHit(int points) {
    LocalData& data = LocalData::instance();
    // The score and the best it raised are one commit: a crash keeps both or neither.
    const PlayerPrefs::Batch hit;
    data.AddScore(points);
    const int best = data.GetMaxScore();
    data.SetMaxScore(data.GetScore());
    const bool raised = data.GetMaxScore() > best;
    raisedBest_ = raisedBest_ || raised;
    return raised;
}

void DuelScoring::StoreWin(int nextLevel, int headRun) {
    LocalData& data = LocalData::instance();
    // The end of a duel is where the run goes onto the disk itself: a power cut after it loses
    // nothing, one during the next duel at most that duel's points (a crash of the program alone
    // loses nothing at any time).
    {
        const PlayerPrefs::Batch win;
        data.SetAchieveLevel(nextLevel);
        data.SetShootHeadNum(headRun);
    }
    PlayerPrefs::Save();
}

DuelScoring::RunEnd DuelScoring::LoseRun() {
    LocalData& data = LocalData::instance();
    RunEnd end;
    end.score = data.GetScore();
    end.newBest = raisedBest_ && end.score > 0 && end.score >= data.GetMaxScore();
    raisedBest_ = false;
    {
        const PlayerPrefs::Batch loss;
        data.SetShootHeadNum(0);
        data.SetScore(0);
    }
    PlayerPrefs::Save();
    return end;
}

}  // namespace canopy
