/*
 * Polls the removed flag each frame and destroys the whole object, not just this component.
 */
#include "events/TriggerData.h"

namespace canopy {

void TriggerData::Update() {
    if (Removed()) {
        Object::Destroy(gameObject());
    }
}

}  // namespace canopy
