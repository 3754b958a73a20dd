/*
 * Tests level rows against the bow's limits and reports the first one with a target out of range.
 * Check walks the table and turns the text returned by Fault into an exception; an empty text
 * means the row passes.
 */
#include "game/duel/LevelReach.h"

#include <cstdio>

#include "config/DataGroup.h"
#include "config/DataManager.h"
#include "game/duel/AimSolver.h"

namespace canopy {

namespace {

std::string Shown(float v) {
    char text[32];
    // %g drops trailing zeros, so 6.0 reads "6" in the message.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

std::string LevelReach::Fault(const DataOneLine& row, const Bow& bow) {
    const auto width = row.GetFloatArray("width");
    const auto height = row.GetFloatArray("height");
    if (!width || width->size() < 2 || !height || height->size() < 2) {
        return "";  // the table's own check names a missing range
    }
    const float power = row.GetFloat("power");
    // The full pull is the fastest shot: maxPull 2 at power 6 gives 12 units/s.
    const float speed = bow.maxPull * power;
    // The farthest corner first: its fault is the one worth telling.
    for (const float across : {(*width)[1], (*width)[0]}) {
        // With width 3 to 6 and height 1 to 2 the order is 6 across at 2, -2, 1 and -1, then the
        // same at 3 across. The first miss ends the search.
        for (const float up : {(*height)[1], -(*height)[1], (*height)[0], -(*height)[0]}) {
            if (AimSolver::Solve(across, up, speed, bow.gravity, bow.step, bow.maxAim).reachable) {
                continue;
            }
            return "power " + Shown(power) + " cannot reach an enemy " + Shown(across) + " across and " +
                   Shown(up < 0 ? -up : up) + (up < 0 ? " below" : " above") + " (a full pull shoots at " +
                   Shown(speed) + " units/s): raise \"power\" or narrow \"width\" and \"height\"";
        }
    }
    return "";
}

void LevelReach::Check(const DataManager& tables, const Bow& bow) {
    for (const auto& [id, row] : tables.levelData.dataDic()) {
        if (const std::string fault = Fault(row, bow); !fault.empty()) {
            throw DataLoadError("config table " + DataGroup::FileName("LevelData", "") + ": row " +
                                std::to_string(id) + ", key \"power\": " + fault);
        }
    }
}

}  // namespace canopy
