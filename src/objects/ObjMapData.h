#pragma once
// The marker an ObjMap puts on each object it manages: the key it is pooled under and the pool.
#include <string>

#include "platform/core/Component.h"

namespace canopy {

class ObjMap;

class ObjMapData final : public Component {
public:
    ObjMapData() = default;
    ObjMapData(const ObjMapData&) = default;

    std::string key;
    // The pool that manages the object; observed, never owned (the pool outlives what it manages).
    ObjMap* map = nullptr;

    // Releases the own object through the recorded pool; nothing when no pool is recorded.
    void setFree();
};

}  // namespace canopy
