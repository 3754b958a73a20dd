#pragma once
// Writes down every duel of a game scene from the controller's signals: the level, the shots
// loosed, the hits and head shots among them, the run's score when it ended, how it ended, and how
// many frames it took. A duel opens when play starts on it (the entry glide or the black cover is
// over) and closes when its level is won, when the settlement view is asked for (lost), or when it is
// given up from the pause and its level built afresh (left: the store keeps the points it earned and
// the level to play again, and resets nothing as a loss does). A duel put aside before anything of it
// was spent waits behind the main view and goes on when play resumes. Call Observe once after every
// tick: it finds the scene's controller and counts the frames.
#include <functional>
#include <vector>

#include "game/duel/DuelSignals.h"
#include "platform/core/Ref.h"

namespace canopy {

class GameManageScript;

struct DuelRecord {
    int level = 0;
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    int score = 0;  // the run's score at the end of the duel (before a loss sets it back)
    bool won = false;
    bool left = false;  // given up: neither won nor lost
    int frames = 0;
};

class RunRecorder {
public:
    RunRecorder() = default;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;
    // Stops listening to a controller that is still there.
    ~RunRecorder();

    void Observe();

    [[nodiscard]] const std::vector<DuelRecord>& duels() const { return duels_; }
    // Frames since the open duel began; 0 when none is open.
    [[nodiscard]] int openFrames() const { return open_ ? frame_ - openedAt_ + 1 : 0; }
    [[nodiscard]] bool isOpen() const { return open_; }
    struct Totals {
        int played = 0;
        int won = 0;
        int lost = 0;
        int left = 0;
        int shots = 0;
        int hits = 0;
        int headShots = 0;
    };
    // The closed duels added up.
    [[nodiscard]] Totals totals() const;
    // The best run score seen, and the highest level won.
    [[nodiscard]] int bestScore() const { return bestScore_; }
    [[nodiscard]] int highestWon() const { return highestWon_; }

    // Called as each duel closes.
    std::function<void(const DuelRecord&)> onDuel;

private:
    void Listen(bool on);
    void Started(const DuelDigest& digest);
    void Released(int headRun);
    void Judged(const ShotJudgement& shot);
    void Ended(const DuelDigest& digest, DuelEnd end);

    Ref<GameManageScript> game_;
    std::vector<DuelRecord> duels_;
    DuelRecord current_;
    bool open_ = false;
    int frame_ = 0;     // frames observed so far
    int openedAt_ = 0;  // the frame the open duel began in (counted from 1)
    int bestScore_ = 0;
    int highestWon_ = 0;
};

}  // namespace canopy
