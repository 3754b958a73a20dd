/*
 * Loads two config tables, checks that their rows keep the rules the lookups depend on, and then
 * finds rows by computed id. InitData fills both tables and runs CheckTables, whose helpers end in
 * Fault at the first broken rule, so a bad table surfaces as one exception at loading and not
 * later in play. Target rows are keyed by type * 10000 + variant, level rows by 10000 + level. The
 * lookups return pointers into the tables, which callers must not keep beyond the manager's life.
 */
#include "config/DataManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/app/AppConfig.h"
#include "platform/core/Random.h"
#include "platform/process/ProcessSingleton.h"

namespace canopy {

namespace {
constexpr int kTypeBase = 10000;
// Sits at offset 0 of type 1's block of ids, clear of the variants, which count from 1.
constexpr int kPartNameRow = 10000;
constexpr int kLevelBase = 10000;
}  // namespace

DataManager* DataManager::MakeLoaded() {
    // Kept only once loaded: a manager whose load failed would answer every later caller with
    // empty tables, and the tables would never be tried again.
    auto made = std::make_unique<DataManager>();
    made->InitData();
    return made.release();
}

DataManager& DataManager::instance() {
    return ProcessSingleton<DataManager, SingletonReset::Fresh, &DataManager::MakeLoaded>::Get();
}

void DataManager::InitData() {
    if (_isLoaded) {
        return;
    }
    // Set before the loads, so after a failed load another call on the same object returns at once
    // without loading or checking. A retry needs a fresh manager, such as MakeLoaded builds.
    _isLoaded = true;
    targetData.Load("TargetData", "");
    levelData.Load("LevelData", "");
    CheckTables();
}

namespace {

// Gives the checks one message form, for example: config table GameConfigData/LevelData.json.txt:
// row 10007, key "power": missing. An empty key drops the key part, for faults that concern a
// whole row.
[[noreturn]] void Fault(std::string_view file, int row, std::string_view key, const std::string& what) {
    std::string message = "config table " + std::string(file) + ": row " + std::to_string(row);
    if (!key.empty()) {
        message += ", key \"" + std::string(key) + "\"";
    }
    throw DataLoadError(message + ": " + what);
}

// The member `key` of `line`, which must be there.
const nlohmann::ordered_json& Required(const DataOneLine& line, std::string_view file, std::string_view key) {
    const auto it = line.mJson.find(key);
    if (it == line.mJson.end()) {
        Fault(file, line.id, key, "missing");
    }
    return *it;
}

int IntIn(const DataOneLine& line, std::string_view file, std::string_view key, int least, int greatest) {
    int v = 0;
    try {
        v = DataOneLine::ToInt(Required(line, file, key), "the value");
    } catch (const DataLoadError&) {
        // Required's fault already names file, row and key. DataLoadError is also a
        // std::exception, so without this earlier handler the next one would wrap the message a
        // second time.
        throw;
    } catch (const std::exception& e) {
        Fault(file, line.id, key, e.what());
    }
    if (v < least || v > greatest) {
        Fault(file, line.id, key,
              std::to_string(v) + " is outside " + std::to_string(least) + " to " + std::to_string(greatest));
    }
    return v;
}

float Number(const nlohmann::ordered_json& value, const DataOneLine& line, std::string_view file,
             std::string_view key) {
    try {
        return DataOneLine::ToFloat(value, "the value");
    } catch (const std::exception& e) {
        Fault(file, line.id, key, e.what());
    }
}

std::string Shown(float v) {
    std::string text = std::to_string(v);
    // std::to_string writes six decimals: 50 becomes "50.000000", then "50." and finally "50",
    // while 0.5 ends as "0.5". The decimal point stops the loop, so the zeros of 100 survive.
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

void CheckLevelRow(const DataOneLine& line, std::string_view file) {
    (void)IntIn(line, file, "monsterNum", 1, DataManager::kMaxMonsterNum);
    (void)IntIn(line, file, "bossBlood", 1, DataManager::kMaxBossBlood);
    const float power = Number(Required(line, file, "power"), line, file, "power");
    if (!(power > 0.0f) || power > DataManager::kMaxPower) {
        Fault(file, line.id, "power",
              Shown(power) + " is not above 0 and at most " + Shown(DataManager::kMaxPower));
    }
    for (const char* key : {"width", "height"}) {
        const nlohmann::ordered_json& range = Required(line, file, key);
        if (!range.is_array() || range.size() < 2) {
            Fault(file, line.id, key, "not an array of two numbers [least, greatest]");
        }
        const float least = Number(range[0], line, file, key);
        const float greatest = Number(range[1], line, file, key);
        const bool width = std::string_view(key) == "width";
        if (width ? !(least > 0.0f) : !(least >= 0.0f)) {
            Fault(file, line.id, key,
                  "the least, " + Shown(least) + (width ? ", is not above 0" : ", is below 0"));
        }
        if (least > greatest) {
            Fault(file, line.id, key,
                  "the least, " + Shown(least) + ", is above the greatest, " + Shown(greatest));
        }
        if (greatest > DataManager::kMaxSpacing) {
            Fault(file, line.id, key,
                  "the greatest, " + Shown(greatest) + ", is above " + Shown(DataManager::kMaxSpacing));
        }
    }
}

// With `required` set, as for the names row, a slot must be present and hold a non-empty text.
// Otherwise a missing slot is skipped and an empty text accepted, but a value of another kind is
// still refused.
void CheckSlotTexts(const DataOneLine& line, std::string_view file, bool required) {
    for (int slot = 1; slot <= DataManager::kDressingSlots; ++slot) {
        const std::string key = std::to_string(slot);
        const auto it = line.mJson.find(key);
        if (it == line.mJson.end()) {
            if (required) {
                Fault(file, line.id, key, "missing");
            }
            continue;
        }
        if (!it->is_string() || (required && it->get_ref<const std::string&>().empty())) {
            Fault(file, line.id, key, "not the name of a slot or image");
        }
    }
}

}  // namespace

void DataManager::CheckTables() const {
    const std::string levels = DataGroup::FileName("LevelData", "");
    for (int level = 1; level <= AppConfig::LEVEL_SUM; ++level) {
        if (levelData.GetData(kLevelBase + level) == nullptr) {
            Fault(levels, kLevelBase + level, "",
                  "missing (levels 1 to " + std::to_string(AppConfig::LEVEL_SUM) + " need rows " +
                      std::to_string(kLevelBase + 1) + " to " +
                      std::to_string(kLevelBase + AppConfig::LEVEL_SUM) + ")");
        }
    }
    for (const auto& [id, line] : levelData.dataDic()) {
        CheckLevelRow(line, levels);
    }

    const std::string targets = DataGroup::FileName("TargetData", "");
    const DataOneLine* parts = GetPartName();
    if (parts == nullptr) {
        Fault(targets, kPartNameRow, "", "missing (it names the slots that can be re-dressed)");
    }
    CheckSlotTexts(*parts, targets, true);
    for (const auto& [id, line] : targetData.dataDic()) {
        if (id == kPartNameRow) {
            continue;
        }
        CheckSlotTexts(line, targets, false);
        const int type = id / kTypeBase;
        const int variant = id % kTypeBase;
        // Each row vouches for the one before it: 20003 is type 2, variant 3, and needs 20002. Run
        // over the whole table, this leaves no gaps down to variant 1. A type with no rows passes.
        if (type >= 1 && type <= 3 && variant > 1 && targetData.GetData(id - 1) == nullptr) {
            Fault(targets, id, "",
                  "variant " + std::to_string(variant) + " of enemy type " + std::to_string(type) +
                      " without variant " + std::to_string(variant - 1) +
                      " (they are numbered from 1 without gaps)");
        }
    }
}

const DataOneLine* DataManager::GetPartName() const {
    return targetData.GetData(kPartNameRow);
}

const DataOneLine* DataManager::GetTargetData(int type) const {
    const int base = type * kTypeBase;
    const int n = targetData.GetDataCount();
    int count = 0;
    // Finds the highest variant. The row count of the whole table is a sufficient bound, because
    // gapless variants of one type cannot outnumber all rows.
    for (int i = 1; i <= n; ++i) {
        if (targetData.GetData(base + i) != nullptr) {
            count = i;
        }
    }
    // The upper bound is left out of the draw: with rows 20001 to 20004, count is 4 and Range(1,
    // 5) gives 1 to 4. A gap in the variants would make some draws return nullptr.
    const int k = Random::Range(1, count + 1);
    return targetData.GetData(base + k);
}

int DataManager::LevelRowId(int level) {
    const int sum = AppConfig::LEVEL_SUM;
    if (level <= sum) {
        return kLevelBase + level;
    }
    // Level 101 gives 10100 - 1 = 10099, 109 gives 10091 and 110 gives 10100 again, so the result
    // stays within 10091 to 10100, rows that CheckTables requires.
    return kLevelBase + sum - ((level - sum) % 10);
}

const DataOneLine* DataManager::GetLevelData(int level) const {
    return levelData.GetData(LevelRowId(level));
}

}  // namespace canopy
