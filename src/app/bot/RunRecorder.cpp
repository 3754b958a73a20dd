/*
 * Turns frame-by-frame polling of the duel controller into a list of finished duel records.
 * Observe finds the controller, opens a record when play starts, counts changes against the
 * previous frame's values and calls Close once an ending shows. totals sums closed records only,
 * so a duel in progress is not in it.
 */
#include "app/bot/RunRecorder.h"

#include <algorithm>

#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/LocalData.h"

namespace canopy {

RunRecorder::Totals RunRecorder::totals() const {
    Totals t;
    for (const DuelRecord& d : duels_) {
        ++t.played;
        t.won += d.won ? 1 : 0;
        t.left += d.left ? 1 : 0;
        t.lost += !d.won && !d.left ? 1 : 0;
        t.shots += d.shots;
        t.hits += d.hits;
        t.headShots += d.headShots;
    }
    return t;
}

void RunRecorder::Close(End end) {
    const bool won = end == End::Won;
    current_.won = won;
    current_.left = end == End::Left;
    // Only a win reads the score afresh; otherwise the value from the opening or the last hit
    // stands.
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
        // A duel still open when the controller goes away is dropped unrecorded.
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
        builtAtOpen_ = game.DuelsBuilt;
        wasShooting_ = false;
        lastHits_ = game.ShootMonsterNum;
    }
    if (!open_) {
        // Tracked between duels too, so a view already showing is not taken for a new loss.
        settleWasActive_ = settleActive;
        return;
    }
    ++current_.frames;
    // Counts the rising edge: false, true, true, false is one shot.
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
    // Follows drops as well: 3, 0, 1 still counts the last hit.
    lastHits_ = game.ShootMonsterNum;

    // Tested first, so a level gained together with a rebuild is won, not left.
    if (GameManageScript::Level > current_.level) {
        Close(End::Won);
    } else if (settleActive && !settleWasActive_) {
        Close(End::Lost);
    } else if (game.DuelsBuilt != builtAtOpen_) {
        Close(End::Left);
    }
    settleWasActive_ = settleActive;
}

}  // namespace canopy
