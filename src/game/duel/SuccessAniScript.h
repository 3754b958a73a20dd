#pragma once
// The level-won celebration: 1.2 s after the object is first enabled its child "bao" (a particle
// burst, inactive until then) is switched on.
#include "platform/core/Behaviour.h"

namespace canopy {

class SuccessAniScript : public Behaviour {
public:
    static constexpr float kDelay = 1.2f;

    SuccessAniScript() { RegisterMethod("PlayParticle", &SuccessAniScript::PlayParticle); }
    SuccessAniScript(const SuccessAniScript&) = default;

    void Start() override { Invoke("PlayParticle", kDelay); }
    void PlayParticle();
};

}  // namespace canopy
