/*
 * Sets a trail's sorting layer once, at start; later changes to SortLayerName or TailObject are
 * not picked up.
 */
#include "effects/SortTailRender.h"

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/TrailRenderer.h"

namespace canopy {

void SortTailRender::Start() {
    GameObject& target = TailObject != nullptr ? *TailObject : gameObject();
    auto* trail = target.GetComponent<TrailRenderer>();
    // A target without a trail only logs a warning and is left alone.
    if (trail == nullptr) {
        Debug::LogWarning("SortTailRender: " + target.name + " has no trail renderer");
        return;
    }
    trail->SetSortingLayerName(SortLayerName);
}

}  // namespace canopy
