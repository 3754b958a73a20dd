/*
 * Counts destroyTime down by frame time, then requests destruction unless it is already pending.
 */
#include "effects/AutoDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

void AutoDestroy::Update() {
    if (destroyTime > 0) {
        destroyTime -= Time::deltaTime;
    }
    if (destroyTime <= 0 && !gameObject().IsDestroyPending()) {
        Destroy(gameObject());
    }
}

}  // namespace canopy
