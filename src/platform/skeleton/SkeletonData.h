#pragma once
// One loaded skeleton data file: a name and its armatures. Files are JSON of our own, authored in
// pixels with y up and rotations in degrees clockwise:
//
//   {"name": "hero", "armatures": [{"name": "hero",
//     "bones": [{"name": "root"}, {"name": "chest", "parent": "root", "x": 0, "y": 60,
//                "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 40}],
//     "slots": [{"name": "body", "bone": "chest", "display": 0, "color": [1, 1, 1, 1],
//                "displays": [{"name": "body", "x": 0, "y": 10, "rotation": 0},
//                             {"name": "flame", "type": "armature", "path": "fire"},
//                             {"name": "gone", "type": "none"}]}],
//     "animations": [{"name": "idle", "duration": 1.0, "playTimes": 0,
//       "bones": {"chest": {"rotate": [{"time": 0, "value": 0, "curve": [0.4, 0, 0.6, 1]},
//                                      {"time": 1, "value": 10}],
//                           "translate": [{"time": 0, "x": 0, "y": 2}],
//                           "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}]}},
//       "slots": {"body": {"display": [{"time": 0, "value": 0}],
//                          "color": [{"time": 0, "color": [1, 1, 1, 1]}]}},
//       "events": [{"time": 0.5, "name": "shoot"}]}]}]}
//
// Times are seconds. Lengths (bone and display positions, translation keys, bone lengths) are
// multiplied by the load scale (0.01 turns pixels into world units); rotations become radians.
// A display's "path" defaults to its name, its "atlas" to the data's name.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/AssetError.h"
#include "platform/skeleton/ArmatureData.h"

namespace canopy {

// A skeleton file that does not parse or names bones or slots that do not exist.
class SkeletonDataError : public AssetError {
public:
    using AssetError::AssetError;
};

class SkeletonData {
public:
    std::string name;
    std::vector<std::unique_ptr<ArmatureData>> armatures;

    // Parses a skeleton file; `nameOverride`, when not empty, replaces the file's own name.
    // Throws SkeletonDataError naming `source` and the fault.
    static std::shared_ptr<SkeletonData> Parse(std::string_view json, float scale,
                                               std::string_view nameOverride = {},
                                               std::string_view source = "skeleton data");

    // The armature of that name, or nullptr.
    [[nodiscard]] ArmatureData* GetArmature(std::string_view armatureName) const;
    [[nodiscard]] std::vector<std::string> armatureNames() const;
};

}  // namespace canopy
