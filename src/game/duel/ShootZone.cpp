/*
 * Resolves a collider to the ArrowScript one level above it, or nullptr when parent or script is
 * absent.
 */
#include "game/duel/ShootZone.h"

#include "game/duel/ArrowScript.h"
#include "platform/physics/Collider2D.h"

namespace canopy {

ArrowScript* ShootZone::ArrowOf(const Collider2D& entering) {
    const GameObject* parent = entering.gameObject().parent();
    return parent != nullptr ? parent->GetComponent<ArrowScript>() : nullptr;
}

}  // namespace canopy
