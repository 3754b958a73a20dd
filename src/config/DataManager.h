#pragma once
// The game's two config tables, "TargetData" (enemy dressing) and "LevelData" (per-level tuning),
// and the questions the game asks them. A singleton made on first use, which loads both tables at
// that moment and checks that the game can play them; nothing is reloaded or released while the
// program runs (the reset registry drops it, so a test after it loads afresh). Main thread only.
#include "config/DataGroup.h"

namespace canopy {

class DataManager {
public:
    // The singleton; the first access builds it and loads both tables. When a table cannot be
    // loaded or fails CheckTables, DataLoadError escapes and no manager is kept: every later access
    // tries again (and fails again the same way until the files are mended).
    static DataManager& instance();

    // A manager with both tables still unloaded. The game uses instance(); tests and tools fill
    // their own tables.
    DataManager() = default;

    bool _isLoaded = false;
    DataGroup targetData;
    DataGroup levelData;

    // Loads "TargetData" and then "LevelData" from the default folder, once, then CheckTables.
    void InitData();

    // Limits a level row must keep within so that a duel can be played on it.
    static constexpr int kMaxMonsterNum = 100;
    static constexpr int kMaxBossBlood = 1000;
    static constexpr float kMaxPower = 50.0f;
    static constexpr float kMaxSpacing = 20.0f;  // "width" and "height", world units
    static constexpr int kDressingSlots = 13;

    // Raises DataLoadError naming the file, the row and the key of the first fault found:
    //   "LevelData": rows 10001 ... 10100 present; in every row "monsterNum" an integer from 1 to
    //     kMaxMonsterNum, "bossBlood" one from 1 to kMaxBossBlood, "power" a finite number above 0 and
    //     at most kMaxPower, "width" and "height" arrays of at least two finite numbers [least,
    //     greatest] with least <= greatest <= kMaxSpacing, least above 0 for "width" and at least 0
    //     for "height";
    //   "TargetData": row 10000 with the texts "1" ... "13"; the dressing variants of enemy types 1
    //     to 3 numbered from 1 without gaps, their "1" ... "13", where given, texts.
    void CheckTables() const;

    // Row 10000 of "TargetData": the names of the thirteen re-dressable slots; nullptr when absent.
    [[nodiscard]] const DataOneLine* GetPartName() const;
    // A dressing row of enemy type `type` (1, 2 monsters, 3 boss), drawn uniformly among the rows
    // type * 10000 + 1 ... + count through the engine's random source; nullptr when the type has none.
    [[nodiscard]] const DataOneLine* GetTargetData(int type) const;
    // The "LevelData" row of level `level` (from 1): row 10000 + level up to the last designed level;
    // past it the last ten rows repeat in descending order (101 -> 10099, 110 -> 10100).
    [[nodiscard]] const DataOneLine* GetLevelData(int level) const;
    // The row id GetLevelData reads for `level`.
    [[nodiscard]] static int LevelRowId(int level);

private:
    static DataManager* MakeLoaded();
};

}  // namespace canopy
