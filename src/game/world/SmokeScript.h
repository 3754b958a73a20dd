#pragma once
// Sways a smoke layer slowly from side to side for as long as it lives: world x to -1, 0, 1 and back
// to 0, 3 s each (12 s a cycle), each leg started by the end of the one before.
#include "platform/core/Behaviour.h"

namespace canopy {

class SmokeScript : public Behaviour {
public:
    static constexpr float kLegSeconds = 3.0f;

    SmokeScript() = default;
    SmokeScript(const SmokeScript&) = default;

    void Start() override { Move(); }
    // Starts one cycle; its last leg starts the next.
    void Move();
};

}  // namespace canopy
