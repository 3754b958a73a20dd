#pragma once
// Watches a game scene frame by frame and writes down every duel: the level, the shots loosed, the
// hits and head shots among them, the run's score when it ended, how it ended, and how many frames
// it took. A duel opens when play starts (the entry glide or the black cover is over) and closes
// when its level is won, when the settlement view comes up (lost), or when it is given up from the
// pause and its level built afresh (left: the store keeps the points it earned and the level to
// play again, and resets nothing as a loss does). A duel put aside before anything of it was spent
// waits behind the main view and goes on when play resumes. Call Observe once after every tick.
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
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
    void Observe();

    [[nodiscard]] const std::vector<DuelRecord>& duels() const { return duels_; }
    // Frames since the open duel began; 0 when none is open.
    [[nodiscard]] int openFrames() const { return open_ ? current_.frames : 0; }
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
    enum class End { Won, Lost, Left };
    void Close(End end);

    Ref<GameManageScript> game_;
    Ref<GameObject> settleView_;
    std::vector<DuelRecord> duels_;
    DuelRecord current_;
    bool open_ = false;
    bool wasShooting_ = false;
    bool settleWasActive_ = false;
    int lastHits_ = 0;
    int builtAtOpen_ = 0;  // the controller's DuelsBuilt when the open duel began
    int bestScore_ = 0;
    int highestWon_ = 0;
};

}  // namespace canopy
