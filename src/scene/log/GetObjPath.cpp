/*
 * Builds an object's path by climbing towards the root, putting each parent's name in front.
 */
#include "scene/log/GetObjPath.h"

#include "platform/core/GameObject.h"

namespace canopy {

void GetObjPath::Start() {
    Path = GetPath();
}

std::string GetObjPath::GetPath() const {
    const GameObject* current = &gameObject();
    std::string path = current->name;
    for (int ancestors = 0; ancestors < kMaxAncestors && current->parent() != nullptr; ++ancestors) {
        current = current->parent();
        // The slash goes in first: "Self" becomes "/Self", then "Parent/Self".
        path.insert(0, 1, '/');
        path.insert(0, current->name);
    }
    return path;
}

}  // namespace canopy
