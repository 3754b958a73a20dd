#include "game/flow/LocalData.h"

#include "config/AppConfig.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {

namespace {
constexpr const char* kAchieveLevel = "AchieveLevel";
constexpr const char* kScore = "Score";
constexpr const char* kMaxScore = "MaxScore";
constexpr const char* kShootHeadNum = "ShootHeadNum";
}  // namespace

LocalData& LocalData::instance() {
    static LocalData shared;
    return shared;
}

int LocalData::GetAchieveLevel() {
    const int level = PlayerPrefs::GetInt(kAchieveLevel);
    if (level > 0) {
        return level;
    }
    SetAchieveLevel(1);
    return 1;
}

void LocalData::SetAchieveLevel(int level) {
    if (PlayerPrefs::GetInt(kAchieveLevel) < level) {
        PlayerPrefs::SetInt(kAchieveLevel, level);
    }
}

int LocalData::GetScore() {
    return PlayerPrefs::GetInt(kScore);
}

void LocalData::SetScore(int score) {
    PlayerPrefs::SetInt(kScore, score);
}

void LocalData::AddScore(int add) {
    SetScore(GetScore() + add);
}

int LocalData::GetMaxScore() {
    return PlayerPrefs::GetInt(kMaxScore);
}

void LocalData::SetMaxScore(int score) {
    if (GetMaxScore() < score) {
        PlayerPrefs::SetInt(kMaxScore, score);
    }
}

int LocalData::GetShootHeadNum() {
    return PlayerPrefs::GetInt(kShootHeadNum);
}

void LocalData::SetShootHeadNum(int num) {
    PlayerPrefs::SetInt(kShootHeadNum, num);
}

int LocalData::GetLevelSum() const {
    return AppConfig::LEVEL_SUM;
}

}  // namespace canopy
