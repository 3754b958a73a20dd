#pragma once
// Remembers the template path an object was taken for, so PrefabPathConfig can release it by the
// object alone.
#include <string>

#include "platform/core/Component.h"

namespace canopy {

class PrefabPathData final : public Component {
public:
    PrefabPathData() = default;
    PrefabPathData(const PrefabPathData&) = default;

    std::string prefabPath;
};

}  // namespace canopy
