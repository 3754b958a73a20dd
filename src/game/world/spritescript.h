#pragma once
// Makes the sprite on its object flash white once when first enabled: from clear to 30 % white in
// 0.2 s and back to clear in 0.2 s.
#include "platform/core/Behaviour.h"

namespace canopy {

class spritescript : public Behaviour {
public:
    static constexpr float kPeakAlpha = 0.3f;
    static constexpr float kHalfSeconds = 0.2f;

    spritescript() = default;
    spritescript(const spritescript&) = default;

    void Start() override;
};

}  // namespace canopy
