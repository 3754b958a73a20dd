#pragma once
// After a delay of frame time: activates an object, enables a component and/or destroys an object,
// then removes itself (or its whole carrier object). The static creators put it on a new object of
// its own at the scene root, so the timer keeps running while the target is switched off.
//   DelayActive::setDelayActive(0.5f, panel);   // panel hides now and shows again 0.5 s later
// Targets that are gone by then are skipped. Main thread only.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class GameObject;

class DelayActive : public Behaviour {
public:
    // The name of the carrier objects the creators make.
    static constexpr const char* kCarrierName = "New Game Object";

    // Each makes a carrier object with a DelayActive (IsNeedDestroyObj set) and returns the carrier.
    // Deactivates `vactiveObj` now and activates it when the time is up.
    static GameObject& setDelayActive(float delayTime, GameObject& vactiveObj);
    // Disables `vscript` now and enables it when the time is up.
    static GameObject& setDelayEnable(float delayTime, Component& vscript);
    static GameObject& setDelayDestroy(float delayTime, GameObject& destroyObj);

    // Forgets the objects and removes the carrier (IsNeedDestroyObj) or only this component.
    void clear();

    void Update() override;

    float delayTime = 0.2f;  // seconds left
    Ref<GameObject> activeObj;
    Ref<Component> script;
    Ref<GameObject> destroyObj;
    bool IsNeedDestroyObj = false;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    static DelayActive& MakeCarrier(float delayTime);
};

}  // namespace canopy
