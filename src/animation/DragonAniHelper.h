#pragma once
// Shortcuts for any skeleton display, with or without a DragonBoneAni beside it: wrap it in a player,
// look up or play an animation by index or name, and find where a bone or slot is in the world (to
// put an effect or an arrow at a hand).
//
// Positions: skeleton space is y-up with the armature's flip already in the global poses, so a
// bone's world position is the display object's local-to-world transform applied to its global
// (x, y), nothing mirrored on top. For a display under a canvas this is in the display object's
// world units, not the canvas's drawn scale.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"

namespace canopy {

class ArmatureComponent;
class Bone;
class DragonBoneAni;
class Slot;

class DragonAniHelper {
public:
    // A player on no scene object driving `vArmature`, subscribed to its "complete" only.
    static std::unique_ptr<DragonBoneAni> CreateDragonBoneAni(ArmatureComponent& vArmature);
    // The empty name when the index lies outside the animation list.
    static std::string GetAniNameByIndex(const ArmatureComponent& amatrue, int animationIndex);
    // With the stored play count, never fading; nothing for an index outside the list.
    static void PlayByIndex(ArmatureComponent& amatrue, int animationIndex);
    static void PlayByName(ArmatureComponent& amatrue, std::string_view name);
    // World position of the bone or slot (of `vArmature`'s armature).
    static Vector2 GetBonePos(const ArmatureComponent& vArmature, const Bone& vBone);
    static Vector2 GetSlotPos(const ArmatureComponent& vArmature, const Slot& vSlot);
};

}  // namespace canopy
