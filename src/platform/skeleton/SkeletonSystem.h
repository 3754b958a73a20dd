#pragma once
// Advances every enabled skeleton display once per frame at the engine's animation step: first all
// armatures update, then each delivers its queued events, so a listener sees every armature in its
// new pose and may start, stop or dispose animations without disturbing the update.
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace canopy {

class ArmatureComponent;

class SkeletonSystem final : public EngineSystem {
public:
    SkeletonSystem() : EngineSystem({FramePhase::Animation}) {}
    void UpdateAnimation(float deltaTime);
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        UpdateAnimation(deltaTime);
    }

    void Add(ArmatureComponent& component);
    void Remove(const ArmatureComponent& component);

private:
    std::vector<Ref<ArmatureComponent>> components_;
    std::vector<Ref<ArmatureComponent>> frame_;
};

}  // namespace canopy
