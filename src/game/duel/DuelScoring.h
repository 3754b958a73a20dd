#pragma once
// What a hit is worth and what the run keeps: the points of the table (the level for a monster, 3
// for the boss, doubled for a head shot), the stored score and best, the level won and the head-shot
// run it carries, and the end of a run.
namespace canopy {

class DuelScoring {
public:
    // A head shot scores this many times a body hit.
    static constexpr int kHeadMultiplier = 2;
    [[nodiscard]] static int PointsOf(bool boss, bool head, int level);

    // Adds a hit's points to the stored score and raises the stored best to it; true when that
    // raised the best.
    bool StoreHit(int points);
    // The level reached and the run of head shots it carries.
    static void StoreWin(int nextLevel, int headRun);

    struct RunEnd {
        int score = 0;
        bool newBest = false;  // the run raised the best and ends on it
    };
    // The run is lost: what it scored; the stored score and head-shot run go back to 0 (the best
    // stays).
    RunEnd LoseRun();

    // The best score was raised during the run now being played.
    [[nodiscard]] bool raisedBest() const { return raisedBest_; }

private:
    bool raisedBest_ = false;
};

}  // namespace canopy
