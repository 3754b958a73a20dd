#include "animation/DragonAniPlayer.h"

#include "animation/DragonBoneAni.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "util/RandomHelper.h"

namespace canopy {

DragonAniPlayer::DragonAniPlayer(const DragonAniPlayer& other)
    : Behaviour(other),
      defaultAniName(other.defaultAniName),
      AniPlayCellList(other.AniPlayCellList),
      dragonBoneAni(other.dragonBoneAni),
      CheckIndex(other.CheckIndex),
      IsLoop(other.IsLoop) {}

void DragonAniPlayer::ResetAllWaitTimeLeft() {
    for (AniPlayeCell& cell : AniPlayCellList) {
        cell.ResetWaitTimeLeft();
    }
}

void DragonAniPlayer::Start() {
    if (dragonBoneAni == nullptr) {
        dragonBoneAni = GetComponent<DragonBoneAni>();
        if (dragonBoneAni == nullptr) {
            Object::Destroy(this);
            return;
        }
    }
    if (!defaultAniName.empty()) {
        DragonBoneAni& player = *dragonBoneAni;
        // PlayOnceAndGotoDefault returns to this index. An unknown name gives -1, which plays
        // nothing.
        player.mDefaultPlayIndex = player.FindIndex(defaultAniName);
        player.PlayByIndex(player.mDefaultPlayIndex);
        player.BackToDefaultShader();
    }
    ResetAllWaitTimeLeft();
}

void DragonAniPlayer::Update() {
    if (IsDestroyPending()) {
        return;  // removed at start; gone at the end of this frame
    }
    if (AniPlayCellList.empty()) {
        SetEnabled(false);
        return;
    }
    const int count = static_cast<int>(AniPlayCellList.size());
    // An index before the list (an editor field can hold any number) counts as its end, as one
    // past it does.
    if (CheckIndex >= 0 && CheckIndex < count) {
        AniPlayeCell& cell = AniPlayCellList[static_cast<std::size_t>(CheckIndex)];
        cell.SetWaitTimeLeft(cell.waitTimeLeft() - Time::deltaTime);
        if (cell.waitTimeLeft() > 0) {
            return;
        }
        if (!RandomHelper::GetRandomBool(cell.playRate)) {
            return;
        }
        // The player may have gone with its object; the sequence still moves on.
        if (DragonBoneAni* player = dragonBoneAni.get()) {
            player->PlayOnceAndGotoDefault(cell.aniName);
        }
        ++CheckIndex;
        if (CheckIndex < count) {
            return;
        }
    }
    if (IsLoop) {
        CheckIndex = 0;
        ResetAllWaitTimeLeft();
    } else {
        SetEnabled(false);
    }
}

}  // namespace canopy
