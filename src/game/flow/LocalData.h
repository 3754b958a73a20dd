#pragma once
// The player's progress on the device, over the preferences store: every read goes to the store and
// every write goes straight to it (the store commits each write), so progress survives closing the
// game. Keys: "AchieveLevel", "Score", "MaxScore", "ShootHeadNum" (32-bit integers, 0 when absent).
// Main thread only.

namespace canopy {

class LocalData {
public:
    // The single shared instance, made on first use and never replaced.
    static LocalData& instance();

    // The highest level reached, at least 1: a stored 0 or less (never written, or written by another
    // program) reads as 1 and is stored as 1.
    int GetAchieveLevel();
    // Stores `level` only when it is greater than the stored value: the level reached never drops.
    void SetAchieveLevel(int level);

    int GetScore();
    void SetScore(int score);
    void AddScore(int add);

    int GetMaxScore();
    // Stores `score` only when it beats the stored best.
    void SetMaxScore(int score);

    int GetShootHeadNum();
    void SetShootHeadNum(int num);

    // The number of designed levels (100); level numbers above it reuse the last rows of the level
    // table.
    [[nodiscard]] int GetLevelSum() const;

private:
    LocalData() = default;
};

}  // namespace canopy
