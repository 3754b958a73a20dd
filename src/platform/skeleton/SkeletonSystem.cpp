/*
 * Keeps handles to the registered components and runs each frame in two passes over them. The
 * first pass updates armatures and records them in frame_, the second delivers events from that
 * record, so listeners can add or remove components without upsetting the iteration.
 */
#include "platform/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

void SkeletonSystem::Add(ArmatureComponent& component) {
    const Ref<ArmatureComponent> ref(component);
    if (std::find(components_.begin(), components_.end(), ref) == components_.end()) {
        components_.push_back(ref);
    }
}

// Empties the handle instead of erasing it, so the list keeps its size and iterators stay valid;
// UpdateAnimation sweeps out empty entries at its next start.
void SkeletonSystem::Remove(const ArmatureComponent& component) {
    for (auto& r : components_) {
        if (r.id() == component.id()) {
            r.Reset();
        }
    }
}

void SkeletonSystem::UpdateAnimation(float deltaTime) {
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const Ref<ArmatureComponent>& r) { return r == nullptr; }),
                      components_.end());
    frame_.clear();
    for (const auto& r : components_) {
        ArmatureComponent* c = r.get();
        if (c != nullptr && c->armature() != nullptr) {
            c->armature()->Update(deltaTime);
            frame_.push_back(c);
        }
    }
    // A listener may destroy objects or dispose armatures; handles see that, so each display is
    // asked again before it delivers.
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        ArmatureComponent* c = frame_[i].get();
        if (c != nullptr && c->armature() != nullptr) {
            c->armature()->DispatchEvents();
        }
    }
}

}  // namespace canopy
