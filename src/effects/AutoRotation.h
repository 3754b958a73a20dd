#pragma once
// Spins its object about z by `rotate` degrees a frame (the sign gives the direction) after waiting
// `delayTime` seconds. In step mode (`IsWaitRotate`) it turns `MoveRoate` degrees, then pauses
// `WaitRotateLastTime` seconds, and again.
#include "platform/core/Behaviour.h"

namespace canopy {

class AutoRotation final : public Behaviour {
public:
    AutoRotation() = default;
    AutoRotation(const AutoRotation&) = default;

    float rotate = 5;
    float delayTime = 0;
    bool IsWaitRotate = false;
    // Degrees per step.
    float MoveRoate = 0;
    // Pause after each step, seconds.
    float WaitRotateLastTime = 0;
    // Degrees turned in the current step.
    float Rotated = 0;
    float WaitRotateLastTimeLeft = 0;

protected:
    void Update() override;
};

}  // namespace canopy
