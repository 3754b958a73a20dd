/*
 * Filters entering colliders through ShootZone::ArrowOf and broadcasts a hit only when
 * IsBelongLeading is false, leaving the arrow itself untouched.
 */
#include "game/duel/ShootLeadingScript.h"

#include "game/duel/ArrowScript.h"
#include "game/duel/ShootZone.h"
#include "game/flow/EventCenter.h"

namespace canopy {

void ShootLeadingScript::OnTriggerEnter2D(Collider2D& other) {
    const ArrowScript* arrow = ShootZone::ArrowOf(other);
    if (arrow != nullptr && !arrow->IsBelongLeading) {
        EventCenter::Broadcast(EventName::ShootLeading);
    }
}

}  // namespace canopy
