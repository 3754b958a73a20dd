#pragma once
// Destroys its object once `destroyTime` seconds of game time have passed.
#include "platform/core/Behaviour.h"

namespace canopy {

class AutoDestroy final : public Behaviour {
public:
    AutoDestroy() = default;
    AutoDestroy(const AutoDestroy&) = default;

    float destroyTime = 5;

protected:
    void Update() override;
};

}  // namespace canopy
