#pragma once
// A template path written on an object by the designer. Nothing in the framework reads it; tools and
// game code may.
#include <string>

#include "platform/core/Component.h"

namespace canopy {

class DirectPrefabPath final : public Component {
public:
    DirectPrefabPath() = default;
    DirectPrefabPath(const DirectPrefabPath&) = default;

    std::string PrefabPath;
};

}  // namespace canopy
