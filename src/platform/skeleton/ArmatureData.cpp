/*
 * Finds bones, slots and animations by exact name, walking the lists from the front; bone and slot
 * results are indices, which hold as long as the list keeps its order.
 */
#include "platform/skeleton/ArmatureData.h"

namespace canopy {

int ArmatureData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ArmatureData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer stays owned by the list, and adding animations does not move the object it points
// to.
AnimationData* ArmatureData::GetAnimation(std::string_view animationName) const {
    for (const auto& a : animations) {
        if (a->name == animationName) {
            return a.get();
        }
    }
    return nullptr;
}

std::vector<std::string> ArmatureData::animationNames() const {
    std::vector<std::string> names;
    names.reserve(animations.size());
    for (const auto& a : animations) {
        names.push_back(a->name);
    }
    return names;
}

}  // namespace canopy
