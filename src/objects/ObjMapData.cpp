#include "objects/ObjMapData.h"

#include "objects/ObjMap.h"
#include "platform/core/GameObject.h"

namespace canopy {

void ObjMapData::setFree() {
    if (map != nullptr) {
        map->SetFreeAObject(gameObject());
    }
}

}  // namespace canopy
