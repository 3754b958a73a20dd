#pragma once
// A bone of an armature's data: its name, its parent (an index into the armature's bone list, which
// is sorted parent first; -1 for a root), its setup pose and its length (skeleton units; art and
// tools only).
#include <string>

#include "platform/skeleton/BoneTransform.h"

namespace canopy {

struct BoneData {
    std::string name;
    int parent = -1;
    BoneTransform setup;
    float length = 0;
};

}  // namespace canopy
