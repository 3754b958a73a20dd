#pragma once
// An idle sequencer over a DragonBoneAni: at start it plays `defaultAniName` (when set), then walks
// `AniPlayCellList` one cell at a time. A cell counts its wait down with the frame's scaled time;
// once it has run out, the cell's animation starts with chance `playRate` per frame (drawn from
// RandomHelper's generator), played once before the player returns to its default animation, and the
// next cell becomes current (its wait starts on the following frame; the sequencer does not wait for
// the animation to end). After the last cell it starts over (`IsLoop`) or switches itself off.
//
// Without a DragonBoneAni it removes itself at start; with no cells it switches itself off on its
// first frame. Switched on again it carries on where it stood; the start steps run once.
#include <string>
#include <vector>

#include "animation/AniPlayeCell.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class DragonBoneAni;

class DragonAniPlayer : public Behaviour {
public:
    DragonAniPlayer() = default;
    DragonAniPlayer(const DragonAniPlayer& other);

    std::string defaultAniName;
    std::vector<AniPlayeCell> AniPlayCellList;
    Ref<DragonBoneAni> dragonBoneAni;  // the player on the same object when not set
    int CheckIndex = 0;
    bool IsLoop = true;

    void ResetAllWaitTimeLeft();

    void Start() override;
    void Update() override;

protected:
    void OnCloned(const CloneMap& map) override { dragonBoneAni = map.Remap(dragonBoneAni); }
};

}  // namespace canopy
