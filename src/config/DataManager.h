#pragma once
// The game's two config tables, "TargetData" (enemy dressing) and "LevelData" (per-level tuning),
// and the questions the game asks them. A singleton made on first use, which loads both tables at
// that moment; nothing is reloaded or released. Main thread only.
#include "config/DataGroup.h"

namespace canopy {

class DataManager {
public:
    // The singleton; the first access builds it and loads both tables (DataLoadError escapes from
    // that access when a table cannot be loaded).
    static DataManager& instance();

    // A manager with both tables still unloaded. The game uses instance(); tests and tools fill
    // their own tables.
    DataManager() = default;

    bool _isLoaded = false;
    DataGroup targetData;
    DataGroup levelData;

    // Loads "TargetData" and then "LevelData" from the default folder, once.
    void InitData();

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
};

}  // namespace canopy
