#pragma once
// The data of one armature: bones sorted parent first, slots in draw order and the animations in the
// order the data lists them (the order the animation list reports). Owned by its SkeletonData.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/AnimationData.h"
#include "platform/skeleton/BoneData.h"
#include "platform/skeleton/SlotData.h"

namespace canopy {

class SkeletonData;

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<AnimationData>> animations;
    SkeletonData* owner = nullptr;

    // Index of the bone, slot or animation of that name, or -1.
    [[nodiscard]] int FindBone(std::string_view boneName) const;
    [[nodiscard]] int FindSlot(std::string_view slotName) const;
    // The animation of that name, or nullptr.
    [[nodiscard]] AnimationData* GetAnimation(std::string_view animationName) const;
    [[nodiscard]] std::vector<std::string> animationNames() const;
};

}  // namespace canopy
