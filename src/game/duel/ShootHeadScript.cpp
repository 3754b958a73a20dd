#include "game/duel/ShootHeadScript.h"

#include "game/duel/ArrowScript.h"
#include "game/duel/ShootZone.h"
#include "game/flow/EventCenter.h"

namespace canopy {

void ShootHeadScript::OnTriggerEnter2D(Collider2D& other) {
    ArrowScript* arrow = ShootZone::ArrowOf(other);
    if (arrow == nullptr || !arrow->IsBelongLeading) {
        return;
    }
    // The handle outlives a listener that might remove the arrow itself.
    const Ref<GameObject> arrowObject = arrow->gameObject();
    EventCenter::Broadcast(EventName::ShootHead);
    if (GameObject* o = arrowObject.get()) {
        Object::Destroy(o);
    }
}

}  // namespace canopy
