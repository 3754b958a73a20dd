#pragma once
// A pool of scene objects keyed by the resource path of the template they were made from. A take
// with nothing free under the path makes a fresh instance of the template (not recorded anywhere).
// Unlike ObjMap, releasing leaves the object as it is, active included: hiding a waiting object is
// the caller's business. First in, first out. Observes only; main thread only.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class PrefabObjMap {
public:
    using FreeList = std::deque<Ref<GameObject>>;

    std::map<std::string, FreeList, std::less<>> objDic;

    // The list under `prefabPath`, made empty when there is none yet.
    FreeList& GetList(std::string_view prefabPath);
    // Appends `obj` to the list under `prefabPath`; no duplicate check.
    void SetFreeAObject(std::string_view prefabPath, GameObject& obj);
    // The free object released longest ago under the path (activated), or else a fresh instance of
    // the template there (ResourceHelper::LoadRes, which reports a path naming no template).
    // Objects destroyed while they waited are dropped on the way.
    GameObject& GetFreeAObject(std::string_view prefabPath);
};

}  // namespace canopy
