#include "config/DataManager.h"

#include <memory>

#include "config/AppConfig.h"
#include "platform/core/Random.h"

namespace canopy {

namespace {
constexpr int kTypeBase = 10000;
constexpr int kPartNameRow = 10000;
constexpr int kLevelBase = 10000;
}  // namespace

DataManager& DataManager::instance() {
    static std::unique_ptr<DataManager> _instance;
    if (!_instance) {
        _instance = std::make_unique<DataManager>();
        _instance->InitData();
    }
    return *_instance;
}

void DataManager::InitData() {
    if (_isLoaded) {
        return;
    }
    _isLoaded = true;
    targetData.Load("TargetData", "");
    levelData.Load("LevelData", "");
}

const DataOneLine* DataManager::GetPartName() const {
    return targetData.GetData(kPartNameRow);
}

const DataOneLine* DataManager::GetTargetData(int type) const {
    const int base = type * kTypeBase;
    const int n = targetData.GetDataCount();
    int count = 0;
    for (int i = 1; i <= n; ++i) {
        if (targetData.GetData(base + i) != nullptr) {
            count = i;
        }
    }
    const int k = Random::Range(1, count + 1);
    return targetData.GetData(base + k);
}

int DataManager::LevelRowId(int level) {
    const int sum = AppConfig::LEVEL_SUM;
    if (level <= sum) {
        return kLevelBase + level;
    }
    return kLevelBase + sum - ((level - sum) % 10);
}

const DataOneLine* DataManager::GetLevelData(int level) const {
    return levelData.GetData(LevelRowId(level));
}

}  // namespace canopy
