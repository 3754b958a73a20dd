#pragma once
// Whether each level of the table can be won with its own values. The forest puts a new enemy up to
// the row's greatest "width" across and its greatest "height" above or below the hero, and the
// hero's arrow leaves at (pull, at most the bow's longest) x "power"; a row whose farthest targets no
// aim reaches would leave a duel that nobody wins or loses. Each corner of the row's ranges must
// have the shot the aim solver finds.
#include <string>

namespace canopy {

class DataManager;
class DataOneLine;

class LevelReach {
public:
    struct Bow {
        float maxPull = 0;  // the longest pull, world units (the hero's MaxDistance)
        float gravity = 0;  // the arrow's, per second squared (negative pulls down)
        float step = 0;     // the arrow's fixed step, seconds
        float maxAim = 0;   // radians above or below the horizontal
    };

    // "" when every target the row may place is within reach of a full pull, otherwise why not
    // (naming the key to change).
    [[nodiscard]] static std::string Fault(const DataOneLine& row, const Bow& bow);
    // Throws DataLoadError naming the file, the row and the key for the first row of "LevelData"
    // that cannot be won.
    static void Check(const DataManager& tables, const Bow& bow);
};

}  // namespace canopy
