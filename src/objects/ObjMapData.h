#pragma once
// The marker an ObjMap puts on each object it manages: the key it is pooled under and the pool.
#include <string>

#include "objects/ObjMap.h"
#include "platform/core/Component.h"

namespace canopy {

class ObjMapData final : public Component {
public:
    ObjMapData() = default;
    ObjMapData(const ObjMapData&) = default;

    std::string key;
    // The pool that manages the object; observed, never owned. Reads as none once the pool is gone.
    ObjMap::Handle map;

    // Releases the own object through the recorded pool; nothing when none is recorded or it is gone.
    void setFree();
};

}  // namespace canopy
