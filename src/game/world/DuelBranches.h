#pragma once
// The duel's shared state that the forest reads and sets: the level being played and the three
// branches of the current duel. The duel's controller derives from this, so the names read as
// GameManageScript::Level, GameManageScript::LeadingBranch and so on; the forest, which sits below
// the controller, names them through this class and links nothing above itself.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

class DuelBranches {
public:
    // The level being played, from 1.
    static inline int Level = 1;
    // Branch objects carrying OneTreeSide. LeadingBranch: the hero's; TargetBranch: the enemy's;
    // LastBranch: the hero's previous one, none at the start of a level.
    static inline Ref<GameObject> LeadingBranch;
    static inline Ref<GameObject> TargetBranch;
    static inline Ref<GameObject> LastBranch;

private:
    // A program start plays level 1 with no branches.
    static inline const bool duelReset_ = ResetRegistry::Add("DuelBranches", [] {
        Level = 1;
        LeadingBranch = nullptr;
        TargetBranch = nullptr;
        LastBranch = nullptr;
    });

protected:
    DuelBranches() = default;
};

}  // namespace canopy
