/*
 * Keeps the player's progress in PlayerPrefs and brings levels, scores and the head-shot run into
 * range as they pass; the tip bits go through untouched. SetAchieveLevel and SetMaxScore compare
 * with the stored value first and only raise it, while PutAchieveLevel can also lower the level.
 * GetAchieveLevel may write as well as read, because it stores a first level when it finds none.
 */
#include "game/flow/LocalData.h"

#include <algorithm>

#include "config/app/AppConfig.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/process/ProcessSingleton.h"

namespace canopy {

namespace {
constexpr const char* kAchieveLevel = "AchieveLevel";
constexpr const char* kScore = "Score";
constexpr const char* kMaxScoreKey = "MaxScore";
constexpr const char* kShootHeadNum = "ShootHeadNum";
constexpr const char* kTipsSeen = "TipsSeen";

int Read(const char* key, int least, int most) {
    return std::clamp(PlayerPrefs::GetInt(key), least, most);
}
}  // namespace

LocalData& LocalData::instance() {
    return ProcessSingleton<LocalData, SingletonReset::Fresh, &LocalData::Make>::Get();
}

int LocalData::GetAchieveLevel() {
    const int level = PlayerPrefs::GetInt(kAchieveLevel);
    if (level > 0) {
        return std::min(level, kMaxLevel);
    }
    // A value that is there but reads as no integer at all (two defaults come back as themselves)
    // is not written over: the run starts at 1, and only progress made replaces it.
    const bool unreadable = PlayerPrefs::HasKey(kAchieveLevel) &&
                            PlayerPrefs::GetInt(kAchieveLevel, -1) != PlayerPrefs::GetInt(kAchieveLevel, -2);
    // With a stored 0 or -5 both probes return that number, so they agree and 1 is written. A
    // value that is no integer gives -1 and then -2, which differ, and it is kept.
    if (!unreadable) {
        SetAchieveLevel(1);
    }
    return 1;
}

void LocalData::SetAchieveLevel(int level) {
    level = std::min(level, kMaxLevel);
    // Compares with the raw stored number: a stored 5000 stays as it is, since no level capped at
    // 999 exceeds it, and GetAchieveLevel still reads it as 999.
    if (PlayerPrefs::GetInt(kAchieveLevel) < level) {
        PlayerPrefs::SetInt(kAchieveLevel, level);
    }
}

void LocalData::PutAchieveLevel(int level) {
    PlayerPrefs::SetInt(kAchieveLevel, std::clamp(level, 1, kMaxLevel));
}

int LocalData::GetScore() {
    return Read(kScore, 0, kMaxScore);
}

void LocalData::SetScore(int score) {
    PlayerPrefs::SetInt(kScore, std::clamp(score, 0, kMaxScore));
}

// A negative `add` counts as 0, so this cannot lower the score: 500 with -20 added stays 500.
void LocalData::AddScore(int add) {
    // Both are in range, so the sum cannot overflow before it is clamped.
    SetScore(GetScore() + std::clamp(add, 0, kMaxScore));
}

int LocalData::GetMaxScore() {
    return Read(kMaxScoreKey, 0, kMaxScore);
}

void LocalData::SetMaxScore(int score) {
    score = std::min(score, kMaxScore);
    if (GetMaxScore() < score) {
        PlayerPrefs::SetInt(kMaxScoreKey, score);
    }
}

int LocalData::GetShootHeadNum() {
    return Read(kShootHeadNum, 0, kMaxHeadRun);
}

void LocalData::SetShootHeadNum(int num) {
    PlayerPrefs::SetInt(kShootHeadNum, std::clamp(num, 0, kMaxHeadRun));
}

int LocalData::GetTipsSeen() {
    return PlayerPrefs::GetInt(kTipsSeen);
}

// Replaces the whole set, so a caller marking one more tip must pass the earlier bits too: storing
// 1 and then 2 leaves only 2, while 3 keeps both.
void LocalData::SetTipsSeen(int bits) {
    PlayerPrefs::SetInt(kTipsSeen, bits);
}

bool LocalData::IsSaving() const {
    return PlayerPrefs::IsPersistent();
}

int LocalData::GetLevelSum() const {
    return AppConfig::LEVEL_SUM;
}

}  // namespace canopy
