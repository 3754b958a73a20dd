/*
 * Builds one record at a time from the controller's signals and files it when the duel ends.
 * Observe finds the controller, subscribes to it and advances the frame count that the signal
 * handlers measure against. Signals that arrive with no record open change nothing, except the one
 * that starts a duel.
 */
#include "app/bot/RunRecorder.h"

#include <algorithm>

#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"

namespace canopy {

// The controller's signals hold callbacks bound to this object, so they must go before it does.
RunRecorder::~RunRecorder() {
    Listen(false);
}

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

void RunRecorder::Listen(bool on) {
    GameManageScript* game = game_.get();
    if (game == nullptr) {
        return;
    }
    DuelSignals& s = game->Signals;
    // Bound alike for both branches, so that Remove is given the same object and method pairs as
    // Add.
    const auto started = Callback<const DuelDigest&>::Bind(this, &RunRecorder::Started);
    const auto released = Callback<int>::Bind(this, &RunRecorder::Released);
    const auto judged = Callback<const ShotJudgement&>::Bind(this, &RunRecorder::Judged);
    const auto ended = Callback<const DuelDigest&, DuelEnd>::Bind(this, &RunRecorder::Ended);
    if (on) {
        s.DuelStarted.Add(started);
        s.ShotReleased.Add(released);
        s.ShotJudged.Add(judged);
        s.DuelEnded.Add(ended);
    } else {
        s.DuelStarted.Remove(started);
        s.ShotReleased.Remove(released);
        s.ShotJudged.Remove(judged);
        s.DuelEnded.Remove(ended);
    }
}

void RunRecorder::Observe() {
    ++frame_;
    if (game_ == nullptr) {
        game_ = SceneLookup::Find().game;
        // A record still open when its controller vanished is dropped and never reaches the
        // totals.
        open_ = false;
        Listen(true);
        // Found with a duel already under way: it is recorded from this frame on.
        if (const GameManageScript* game = game_.get(); game != nullptr && game->DuelOpen()) {
            Started(game->Digest());
            // Replaces the frame_ + 1 set by Started: here frame_ has already been advanced for
            // this frame.
            openedAt_ = frame_;
        }
    }
}

// Signals come during a tick, before that frame's Observe: the frame under way is frame_ + 1.
void RunRecorder::Started(const DuelDigest& digest) {
    current_ = DuelRecord{};
    current_.level = digest.level;
    current_.score = digest.score;
    open_ = true;
    openedAt_ = frame_ + 1;
}

void RunRecorder::Released(int headRun) {
    (void)headRun;
    if (open_) {
        ++current_.shots;
    }
}

void RunRecorder::Judged(const ShotJudgement& shot) {
    if (!open_ || shot.zone == ShotZone::Miss) {
        return;
    }
    ++current_.hits;
    current_.headShots += shot.zone == ShotZone::Head ? 1 : 0;
}

void RunRecorder::Ended(const DuelDigest& digest, DuelEnd end) {
    if (!open_) {
        return;
    }
    current_.won = end == DuelEnd::Won;
    current_.left = end == DuelEnd::Abandoned;
    current_.score = digest.score;
    // Counts both end frames: opened with frame_ at 10 and ended with it at 14, the duel spans
    // frames 11 to 15, which is 5.
    current_.frames = frame_ + 1 - openedAt_ + 1;
    if (current_.won) {
        highestWon_ = std::max(highestWon_, current_.level);
    }
    bestScore_ = std::max(bestScore_, current_.score);
    duels_.push_back(current_);
    // Closed and stored before the callback, so a listener that asks for the totals finds this
    // duel in them.
    open_ = false;
    if (onDuel) {
        onDuel(current_);
    }
}

}  // namespace canopy
