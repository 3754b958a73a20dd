/*
 * Swaps what hangs in one slot of the host skeleton as two frame events arrive. The start event
 * replaces the current effect with a new copy and removes the placeholder; the end event does the
 * reverse. ObjectAdded and ObjectKong carry the state between the two, and both handlers find the
 * slot by name through HostSlot at the time of the event.
 */
#include "animation/DragonBoneEffectData.h"

#include "animation/DragonBoneAni.h"
#include "objects/ObjectManagerHelper.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

ArmatureComponent* DragonBoneEffectData::GetPartCompment(GameObject& obj) {
    if (auto* own = obj.GetComponent<ArmatureComponent>()) {
        return own;
    }
    for (const auto& child : obj.children()) {
        if (auto* display = child->GetComponent<ArmatureComponent>()) {
            return display;
        }
    }
    return nullptr;
}

// Goes from player to display to armature to slot and gives nullptr at the first missing link, so
// callers need only one check.
Slot* DragonBoneEffectData::HostSlot() const {
    const DragonBoneAni* host = DragonBoneAnimation.get();
    const ArmatureComponent* display = host != nullptr ? host->mArmature.get() : nullptr;
    Armature* armature = display != nullptr ? display->armature() : nullptr;
    return armature != nullptr ? armature->GetSlot(SlotName) : nullptr;
}

void DragonBoneEffectData::OnAddEffect(const EventObject& eventObject) {
    (void)eventObject;
    // Done before the template check, so a start event without an EffectPrefab still removes the
    // effect showing now.
    if (ObjectAdded != nullptr) {
        Object::Destroy(*ObjectAdded);
    }
    if (EffectPrefab == nullptr) {
        return;
    }
    GameObject& added = ObjectManagerHelper::CreateSceneObject(*EffectPrefab);
    ArmatureComponent* effect = GetPartCompment(added);
    if (effect == nullptr) {
        return;  // stays in the scene, unrecorded
    }
    slotRoot = HostSlot();
    if (slotRoot != nullptr) {
        slotRoot->SetChildArmature(effect->armature());
    } else {
        Debug::LogWarning("effect \"" + added.name + "\": the host skeleton has no slot \"" + SlotName +
                          "\"");
    }
    // Recorded even when the slot was not found, so that the end event can still destroy this
    // copy.
    ObjectAdded = added;
    if (ObjectKong != nullptr) {
        Object::Destroy(*ObjectKong);
    }
}

void DragonBoneEffectData::OnDeleteEffect(const EventObject& eventObject) {
    (void)eventObject;
    if (ObjectAdded == nullptr) {
        return;
    }
    Slot* slot = HostSlot();
    if (kong != nullptr) {
        GameObject& placeholder = ObjectManagerHelper::CreateSceneObject(*kong);
        ObjectKong = placeholder;
        ArmatureComponent* display = GetPartCompment(placeholder);
        if (slot != nullptr && display != nullptr) {
            slot->SetChildArmature(display->armature());
        }
    }
    // By now the placeholder, if there is one, has already taken the slot over from the effect.
    Object::Destroy(*ObjectAdded);
    ObjectAdded = nullptr;
}

}  // namespace canopy
