/*
 * Counts delayTime down each frame and then acts on whichever targets are set. The static creators
 * build a carrier through MakeCarrier, switch the target off where needed and store a reference to
 * it. When the time is up, Update handles the targets and calls clear, which removes the carrier
 * or just the component.
 */
#include "events/DelayActive.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

DelayActive& DelayActive::MakeCarrier(float delayTime) {
    auto& delay = GameObject::Create(kCarrierName).AddComponent<DelayActive>();
    // Makes clear remove the whole carrier, which exists only for this timer.
    delay.IsNeedDestroyObj = true;
    delay.delayTime = delayTime;
    return delay;
}

GameObject& DelayActive::setDelayActive(float delayTime, GameObject& vactiveObj) {
    DelayActive& delay = MakeCarrier(delayTime);
    vactiveObj.SetActive(false);
    delay.activeObj = vactiveObj;
    return delay.gameObject();
}

GameObject& DelayActive::setDelayEnable(float delayTime, Component& vscript) {
    DelayActive& delay = MakeCarrier(delayTime);
    vscript.SetEnabled(false);
    delay.script = vscript;
    return delay.gameObject();
}

GameObject& DelayActive::setDelayDestroy(float delayTime, GameObject& destroyObj) {
    DelayActive& delay = MakeCarrier(delayTime);
    delay.destroyObj = destroyObj;
    return delay.gameObject();
}

void DelayActive::clear() {
    destroyObj.Reset();
    activeObj.Reset();
    if (IsNeedDestroyObj) {
        Object::Destroy(gameObject());
    } else {
        Object::Destroy(this);
    }
}

void DelayActive::Update() {
    // Once removal has been requested, this keeps a further update from acting on the targets
    // again.
    if (IsDestroyPending()) {
        return;
    }
    delayTime -= Time::deltaTime;
    // A delay of zero or less runs out on the first update.
    if (delayTime > 0) {
        return;
    }
    if (GameObject* o = activeObj.get()) {
        o->SetActive(true);
    }
    if (Component* c = script.get()) {
        c->SetEnabled(true);
    }
    if (GameObject* o = destroyObj.get()) {
        Object::Destroy(o);
    }
    clear();
}

// Covers each of the three target references; a newly added one needs remapping here too.
void DelayActive::OnCloned(const CloneMap& map) {
    activeObj = map.Remap(activeObj);
    script = map.Remap(script);
    destroyObj = map.Remap(destroyObj);
}

}  // namespace canopy
