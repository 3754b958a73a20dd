#pragma once
// Hangs effect skeletons into slots of a host skeleton on the host's frame events (see
// DragonBoneEffectData). At start every record of `EffectList` is registered with the host player,
// its start and end events as frame-event callbacks; the registrations stay as long as the player.
//
// Every event name on one host player must be unique: a repeated one fails with the player's
// DuplicateKeyError, which ends the start steps (the engine logs it), so the records after it are
// not registered. Without a host player, or with no records, the component removes itself at start.
//
// The records are shared with the callbacks: a record whose component is gone is no longer called.
#include <memory>
#include <vector>

#include "animation/DragonBoneEffectData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class DragonBoneAni;
class GameObject;

class DragonEffectAddToSlot : public Behaviour {
public:
    DragonEffectAddToSlot() = default;
    // Copies the host reference, the placeholder and each record's editor fields.
    DragonEffectAddToSlot(const DragonEffectAddToSlot& other);

    Ref<DragonBoneAni> DragonBoneAnimation;  // the player on the same object when not set
    std::vector<std::shared_ptr<DragonBoneEffectData>> EffectList;
    Ref<GameObject> kong;  // the empty placeholder skeleton template

    void AddEffectToSlot(const std::shared_ptr<DragonBoneEffectData>& e);

    void Start() override;

protected:
    void OnCloned(const CloneMap& map) override { DragonBoneAnimation = map.Remap(DragonBoneAnimation); }
};

}  // namespace canopy
