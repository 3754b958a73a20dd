/*
 * Adds a fixed angle per frame to z and zeroes x and y; step mode tracks the angle turned and
 * pauses at each full step.
 */
#include "effects/AutoRotation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

void AutoRotation::Update() {
    const float dt = Time::deltaTime;
    if (delayTime > 0) {
        delayTime -= dt;
        return;
    }
    float a = rotate;
    if (IsWaitRotate) {
        if (std::fabs(Rotated) >= MoveRoate) {
            WaitRotateLastTimeLeft -= dt;
            if (WaitRotateLastTimeLeft <= 0) {
                Rotated = 0;
            }
            return;
        }
        // Trims the last turn to end exactly on the step: at 5 per frame and a step of 12, the
        // turns are 5, 5, 2.
        if (std::fabs(a + Rotated) >= MoveRoate) {
            const float sign = rotate < 0 ? -1.0f : 1.0f;
            a = sign * (MoveRoate - std::fabs(Rotated));
            WaitRotateLastTimeLeft = WaitRotateLastTime;
        }
        Rotated += a;
    }
    const Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({0, 0, e.z + a});
}

}  // namespace canopy
