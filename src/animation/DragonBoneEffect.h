#pragma once
// A one-shot effect skeleton (a flash, a burst): when its animation has played all its repetitions
// it disposes of its skeleton and destroys its own object. An endless animation never ends it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class ArmatureComponent;
struct EventObject;

class DragonBoneEffect : public Behaviour {
public:
    DragonBoneEffect() = default;
    DragonBoneEffect(const DragonBoneEffect& other) : Behaviour(other), mArmature(other.mArmature) {}
    ~DragonBoneEffect() override;

    Ref<ArmatureComponent> mArmature;  // the display on the same object when not set

    // The skeleton's "complete".
    void CallBackComplite(const EventObject& eventObject);
    void clear();

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override { mArmature = map.Remap(mArmature); }

private:
    void Unsubscribe();
};

}  // namespace canopy
