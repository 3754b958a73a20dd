/*
 * Stateless helpers over a skeleton display that start an animation, look up its name, wrap the
 * display in a detached DragonBoneAni, or carry a skeleton-space point into the world through
 * ToWorld.
 */
#include "animation/DragonAniHelper.h"

#include <vector>

#include "animation/DragonBoneAni.h"
#include "platform/core/Transform.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {
namespace {

// The point goes in at z = 0 and the resulting z is dropped. With the display at (5, 2), unrotated
// and unscaled, (1, 1) gives (6, 3).
Vector2 ToWorld(const ArmatureComponent& display, float x, float y) {
    const Vector3 p = display.transform().localToWorldMatrix().Apply({x, y, 0});
    return {p.x, p.y};
}

}  // namespace

std::unique_ptr<DragonBoneAni> DragonAniHelper::CreateDragonBoneAni(ArmatureComponent& vArmature) {
    auto player = DragonBoneAni::Detached();
    // Subscribe finds the armature through mArmature, so the display is set first.
    player->mArmature = vArmature;
    player->Subscribe(false);
    return player;
}

std::string DragonAniHelper::GetAniNameByIndex(const ArmatureComponent& amatrue, int animationIndex) {
    const Armature* a = amatrue.armature();
    if (a == nullptr || animationIndex < 0) {
        return {};
    }
    std::vector<std::string> names = a->animationNames();
    // With three animations, index 2 gives the last name and 3 the empty string.
    if (animationIndex >= static_cast<int>(names.size())) {
        return {};
    }
    return std::move(names[static_cast<std::size_t>(animationIndex)]);
}

void DragonAniHelper::PlayByIndex(ArmatureComponent& amatrue, int animationIndex) {
    DragonBoneAni::PlayByIndex(amatrue, animationIndex);
}

void DragonAniHelper::PlayByName(ArmatureComponent& amatrue, std::string_view name) {
    if (Armature* a = amatrue.armature()) {
        a->animation().Play(name, -1);
    }
}

Vector2 DragonAniHelper::GetBonePos(const ArmatureComponent& vArmature, const Bone& vBone) {
    return ToWorld(vArmature, vBone.globalX(), vBone.globalY());
}

Vector2 DragonAniHelper::GetSlotPos(const ArmatureComponent& vArmature, const Slot& vSlot) {
    return ToWorld(vArmature, vSlot.globalX(), vSlot.globalY());
}

}  // namespace canopy
