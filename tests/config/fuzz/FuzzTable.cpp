// libFuzzer target for the table loader. Any bytes are either loaded as a table or refused with
// DataLoadError (never another exception, a crash or undefined behaviour); every getter of every
// key of every loaded row gives its value or raises std::runtime_error; the table checks and the
// check that each level can be won refuse or pass a table without anything else escaping.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "config/DataGroup.h"
#include "config/DataManager.h"
#include "game/duel/LevelReach.h"

namespace {

// The hero's bow: a pull of 2 units, the arrow's gravity and step, an aim within 80 degrees.
constexpr canopy::LevelReach::Bow kBow{2.0f, -10.0f, 0.02f, 1.3962634f};

template <class F>
void Either(F read) {
    try {
        (void)read();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    canopy::DataManager tables;
    try {
        tables.levelData.LoadFromBytes(bytes, "GameConfigData/LevelData.json.txt");
    } catch (const canopy::DataLoadError&) {
        return 0;
    }
    for (const auto& entry : tables.levelData.dataDic()) {
        const canopy::DataOneLine& row = entry.second;
        for (const auto& member : row.mJson.items()) {
            const std::string key = member.key();
            Either([&] { return row.GetInt(key); });
            Either([&] { return row.GetFloat(key); });
            Either([&] { return row.GetString(key); });
            Either([&] { return row.GetIntArray(key); });
            Either([&] { return row.GetFloatArray(key); });
            Either([&] { return row.GetStringArray(key); });
        }
        Either([&] { return canopy::LevelReach::Fault(row, kBow); });
    }
    try {
        tables.targetData.LoadFromBytes(bytes, "GameConfigData/TargetData.json.txt");
        tables.CheckTables();
    } catch (const canopy::DataLoadError&) {
    }
    (void)tables.GetTargetData(1);
    (void)tables.GetLevelData(123);
    return 0;
}
