#pragma once
// One effect a DragonEffectAddToSlot hangs into a slot of its host skeleton: the host's frame event
// `StartEvent` puts a fresh copy of `EffectPrefab` into the slot `SlotName` (the effect then moves
// with the slot, replacing any copy already there); `EndEvent` puts a copy of the empty placeholder
// `kong` there instead and destroys the effect. An end event with no effect attached does nothing.
#include <string>

#include "platform/core/Ref.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class ArmatureComponent;
class DragonBoneAni;
class GameObject;
class Slot;

class DragonBoneEffectData {
public:
    // Editor data. The template carries a skeleton display on itself or on a direct child.
    Ref<GameObject> EffectPrefab;
    std::string SlotName;
    std::string StartEvent;
    std::string EndEvent;

    // Set at start by the owning component.
    Ref<DragonBoneAni> DragonBoneAnimation;
    Ref<GameObject> kong;
    // The instances in the slot now (none when absent).
    Ref<GameObject> ObjectAdded;
    Ref<GameObject> ObjectKong;
    // The slot the effect was last attached to; it belongs to the host's armature.
    Slot* slotRoot = nullptr;

    void SetKong(const Ref<GameObject>& obj) { kong = obj; }
    void SetDragonBoneAnimation(const Ref<DragonBoneAni>& vDragonBoneAnimation) {
        DragonBoneAnimation = vDragonBoneAnimation;
    }
    void SetKongChildArmature() {}

    // The skeleton display of `obj`, else of its first direct child that has one; nullptr when none.
    static ArmatureComponent* GetPartCompment(GameObject& obj);

    // Frame-event callbacks (the record is not read).
    void OnAddEffect(const EventObject& eventObject);
    void OnDeleteEffect(const EventObject& eventObject);

private:
    // The host skeleton's slot named SlotName, or nullptr.
    [[nodiscard]] Slot* HostSlot() const;
};

}  // namespace canopy
