#pragma once
// One thing a slot can show: an image of a texture atlas, another armature (shown inside the slot
// and moving with it), or nothing. `transform` places it relative to the slot's bone. Displays are
// small values, so a slot keeps its own copies and a replaced display does not depend on the data
// it came from staying loaded.
#include <string>

#include "platform/skeleton/BoneTransform.h"

namespace canopy {

// What a display shows.
enum class DisplayType { Image, Armature, None };

struct DisplayData {
    std::string name;
    DisplayType type = DisplayType::Image;
    // Image: the sprite name in the atlas. Armature: the armature name in the same skeleton data.
    std::string path;
    // The atlas (by name, as loaded into the factory) that holds the image; the skeleton data's name
    // unless the data says otherwise.
    std::string atlasName;
    // For armature displays: the skeleton data that holds the armature.
    std::string dataName;
    BoneTransform transform;
};

}  // namespace canopy
