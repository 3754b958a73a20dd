#include "app/bot/RunRecorder.h"

#include <algorithm>

#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/LocalData.h"

namespace canopy {

void RunRecorder::Close(bool won) {
    current_.won = won;
    if (won) {
        current_.score = LocalData::instance().GetScore();
        highestWon_ = std::max(highestWon_, current_.level);
    }
    bestScore_ = std::max(bestScore_, current_.score);
    duels_.push_back(current_);
    open_ = false;
    if (onDuel) {
        onDuel(current_);
    }
}

void RunRecorder::Observe() {
    if (game_ == nullptr) {
        const SceneLookup scene = SceneLookup::Find();
        game_ = scene.game;
        settleView_ = scene.settleView;
        open_ = false;
        if (game_ == nullptr) {
            return;
        }
    }
    const GameManageScript& game = *game_;
    const bool settleActive = settleView_ != nullptr && settleView_->activeSelf();

    if (!open_ && game.IsStartGame) {
        current_ = DuelRecord{};
        current_.level = GameManageScript::Level;
        current_.score = LocalData::instance().GetScore();
        open_ = true;
        wasShooting_ = false;
        lastHits_ = game.ShootMonsterNum;
    }
    if (!open_) {
        settleWasActive_ = settleActive;
        return;
    }
    ++current_.frames;
    if (game.IsShooting && !wasShooting_) {
        ++current_.shots;
    }
    wasShooting_ = game.IsShooting;
    if (game.ShootMonsterNum > lastHits_) {
        current_.hits += game.ShootMonsterNum - lastHits_;
        if (game.IsShootHead) {
            ++current_.headShots;
        }
        current_.score = LocalData::instance().GetScore();
    }
    lastHits_ = game.ShootMonsterNum;

    if (GameManageScript::Level > current_.level) {
        Close(true);
    } else if (settleActive && !settleWasActive_) {
        Close(false);
    }
    settleWasActive_ = settleActive;
}

}  // namespace canopy
