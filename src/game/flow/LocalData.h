#pragma once
// The player's progress on the device, over the preferences store: every read goes to the store and
// every write goes straight to it (the store commits each write), so progress survives closing the
// game. Keys: "AchieveLevel", "Score", "MaxScore", "ShootHeadNum" (32-bit integers, 0 when absent).
// Main thread only.

namespace canopy {

class LocalData {
public:
    // The most the game can produce, and so the most a read gives back: a value edited into the
    // store by hand, or written by a broken copy, is brought into range when it is read.
    static constexpr int kMaxLevel = 999;
    static constexpr int kMaxScore = 99'999'999;
    static constexpr int kMaxHeadRun = 9'999;

    // The single shared instance, made on first use and never replaced.
    static LocalData& instance();

    // The highest level reached, 1 to kMaxLevel: a stored 0 or less (never written, or written by
    // another program) reads as 1 and is stored as 1; a stored value above kMaxLevel reads as it.
    int GetAchieveLevel();
    // Stores `level` (at most kMaxLevel) only when it is greater than the stored value: the level
    // reached never drops.
    void SetAchieveLevel(int level);
    // Stores `level` (1 to kMaxLevel) whatever was stored, lower or higher: a run put back to a
    // chosen level by the one who starts the program, never by play.
    void PutAchieveLevel(int level);

    // Scores read 0 to kMaxScore, the head-shot run 0 to kMaxHeadRun.
    int GetScore();
    void SetScore(int score);
    void AddScore(int add);

    int GetMaxScore();
    // Stores `score` only when it beats the stored best.
    void SetMaxScore(int score);

    int GetShootHeadNum();
    void SetShootHeadNum(int num);

    // Which of the first duels' tips the player has been shown: bit n for tip n.
    int GetTipsSeen();
    void SetTipsSeen(int bits);

    // False while progress is not being kept (the store could not be written): the game plays on,
    // but nothing outlives the run.
    [[nodiscard]] bool IsSaving() const;

    // The number of designed levels (100); level numbers above it reuse the last rows of the level
    // table.
    [[nodiscard]] int GetLevelSum() const;

private:
    LocalData() = default;
    static LocalData* Make() { return new LocalData(); }
};

}  // namespace canopy
