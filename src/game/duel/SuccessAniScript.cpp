/*
 * Switches on the child "bao" when called, and does nothing if the child is absent.
 */
#include "game/duel/SuccessAniScript.h"

#include "platform/core/GameObject.h"

namespace canopy {

void SuccessAniScript::PlayParticle() {
    if (Transform* burst = transform().Find("bao")) {
        burst->gameObject().SetActive(true);
    }
}

}  // namespace canopy
