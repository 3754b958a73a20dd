/*
 * Plays an animation on the skeleton display of its own object at each enable and, if asked,
 * destroys the object on completion. The flag listening_ pairs the listener added in OnEnable with
 * its removal in OnDestroy.
 */
#include "content/AutoPlayArmature.h"

#include "platform/core/GameObject.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

void AutoPlayArmature::OnEnable() {
    auto* display = GetComponent<ArmatureComponent>();
    Armature* armature = display != nullptr ? display->armature() : nullptr;
    if (armature == nullptr) {
        return;
    }
    armature->animation().Play(animationName, playTimes);
    // OnEnable runs again at each reactivation; the flag keeps the listener from being added
    // twice. A copy starts with it false and so registers its own.
    if (destroyOnComplete && !listening_) {
        listening_ = armature->AddEventListener(EventObject::kComplete,
                                                ArmatureListener::Bind(this, &AutoPlayArmature::OnComplete));
    }
}

void AutoPlayArmature::OnDestroy() {
    auto* display = GetComponent<ArmatureComponent>();
    if (listening_ && display != nullptr && display->armature() != nullptr) {
        display->armature()->RemoveEventListener(EventObject::kComplete,
                                                 ArmatureListener::Bind(this, &AutoPlayArmature::OnComplete));
    }
    listening_ = false;
}

void AutoPlayArmature::OnComplete(const EventObject& event) {
    // Another animation finishing on the same armature must not remove the object.
    if (event.animationName == animationName) {
        Object::Destroy(gameObject());
    }
}

}  // namespace canopy
