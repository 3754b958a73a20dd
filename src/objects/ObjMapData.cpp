/*
 * Passes a release on to the recorded pool, which reads the key from this same marker.
 */
#include "objects/ObjMapData.h"

#include "objects/ObjMap.h"
#include "platform/core/GameObject.h"

namespace canopy {

void ObjMapData::setFree() {
    if (ObjMap* pool = map.get()) {
        pool->SetFreeAObject(gameObject());
    }
}

}  // namespace canopy
