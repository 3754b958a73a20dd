#pragma once
// After a delay of frame time: makes an effect object from a template path at a world position,
// optionally scaled, then removes itself (or its whole carrier object).
//   DelayPlayEffect::setDelayPlayEffect(1.0f, "Effect/Hit", {3, 4}).setScale(2);
// An empty path makes no effect; the component still goes. Main thread only.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace canopy {

class DelayPlayEffect : public Behaviour {
public:
    // A carrier object with a DelayPlayEffect (IsNeedDestroyObj set) at the scene root.
    static DelayPlayEffect& setDelayPlayEffect(float delayTime, std::string effectPrefabPath, Vector2 pos);
    // Sets the effect's uniform scale; returns this component for chaining.
    DelayPlayEffect& setScale(float vscale);
    // Removes the carrier (IsNeedDestroyObj) or only this component.
    void clear();

    void Update() override;

    float delayTime = 0.2f;    // seconds left
    std::string effectPrefab;  // template path; empty: no effect
    bool IsNeedDestroyObj = false;
    Vector2 pos;      // world position of the effect (z 0)
    float scale = 1;  // uniform local scale of the effect; exactly 1 leaves the template's
};

}  // namespace canopy
