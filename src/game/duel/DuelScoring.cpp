#include "game/duel/DuelScoring.h"

#include "game/flow/LocalData.h"

namespace canopy {

int DuelScoring::PointsOf(bool boss, bool head, int level) {
    const int points = boss ? 3 : level;
    return head ? points * kHeadMultiplier : points;
}

bool DuelScoring::StoreHit(int points) {
    LocalData& data = LocalData::instance();
    data.AddScore(points);
    const int best = data.GetMaxScore();
    data.SetMaxScore(data.GetScore());
    const bool raised = data.GetMaxScore() > best;
    raisedBest_ = raisedBest_ || raised;
    return raised;
}

void DuelScoring::StoreWin(int nextLevel, int headRun) {
    LocalData& data = LocalData::instance();
    data.SetAchieveLevel(nextLevel);
    data.SetShootHeadNum(headRun);
}

DuelScoring::RunEnd DuelScoring::LoseRun() {
    LocalData& data = LocalData::instance();
    RunEnd end;
    end.score = data.GetScore();
    end.newBest = raisedBest_ && end.score > 0 && end.score >= data.GetMaxScore();
    raisedBest_ = false;
    data.SetShootHeadNum(0);
    data.SetScore(0);
    return end;
}

}  // namespace canopy
