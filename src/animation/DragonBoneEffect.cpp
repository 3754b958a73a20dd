/*
 * Ties the effect's lifetime to its skeleton's "complete" event. Awake finds the display and
 * subscribes; the event then runs clear, which takes down skeleton and object together. The
 * destructor unsubscribes too, which covers an effect destroyed before its animation has ended.
 */
#include "animation/DragonBoneEffect.h"

#include "platform/core/GameObject.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

DragonBoneEffect::~DragonBoneEffect() {
    Unsubscribe();
}

void DragonBoneEffect::Awake() {
    if (mArmature == nullptr) {
        mArmature = GetComponent<ArmatureComponent>();
    }
    if (ArmatureComponent* display = mArmature.get(); display != nullptr && display->armature() != nullptr) {
        display->armature()->AddEventListener(
            EventObject::kComplete, ArmatureListener::Bind(this, &DragonBoneEffect::CallBackComplite));
    }
}

void DragonBoneEffect::Unsubscribe() {
    if (ArmatureComponent* display = mArmature.get(); display != nullptr && display->armature() != nullptr) {
        display->armature()->RemoveEventListener(
            EventObject::kComplete, ArmatureListener::Bind(this, &DragonBoneEffect::CallBackComplite));
    }
}

void DragonBoneEffect::CallBackComplite(const EventObject& eventObject) {
    (void)eventObject;
    clear();
}

void DragonBoneEffect::clear() {
    // Has to come before mArmature is reset, because Unsubscribe reaches the armature through it.
    // The destructor's later call then finds no display and does nothing.
    Unsubscribe();
    if (ArmatureComponent* display = mArmature.get()) {
        display->Dispose(true);
    }
    mArmature = nullptr;
    Object::Destroy(gameObject());
}

}  // namespace canopy
