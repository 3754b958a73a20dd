#pragma once
// The duel's controller. For now it holds only the state the duel's pieces share: the level being
// played and the three branches of the forest the hero and the enemy stand on. The controller's
// steps (building a duel, reading the press and drag, judging shots, moving on) are added to this
// class later; the forest and the arrows only need these statics.
//
// The statics are inline so the forest (which sits below the controller) reads them from the header
// alone, without linking the controller's library.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class GameManageScript : public Behaviour {
public:
    GameManageScript() = default;
    GameManageScript(const GameManageScript&) = default;

    // The level being played, from 1.
    static inline int Level = 1;
    // Branch objects carrying OneTreeSide. LeadingBranch: the hero's; TargetBranch: the enemy's
    // (none when the forest could not place one); LastBranch: the hero's previous one, none at the
    // start of a level.
    static inline Ref<GameObject> LeadingBranch;
    static inline Ref<GameObject> TargetBranch;
    static inline Ref<GameObject> LastBranch;
};

}  // namespace canopy
