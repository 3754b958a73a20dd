/*
 * Takes pop references off the front of a per-path queue until one still names a live object, and
 * load a fresh instance when the queue runs out; releases push onto the back.
 */
#include "objects/PrefabObjMap.h"

#include "config/ResourceHelper.h"

namespace canopy {

PrefabObjMap::FreeList& PrefabObjMap::GetList(std::string_view prefabPath) {
    // The map's transparent comparator lets the view be looked up directly; a string is built only
    // for a new key.
    auto it = objDic.find(prefabPath);
    if (it == objDic.end()) {
        it = objDic.emplace(std::string(prefabPath), FreeList{}).first;
    }
    return it->second;
}

void PrefabObjMap::SetFreeAObject(std::string_view prefabPath, GameObject& obj) {
    GetList(prefabPath).emplace_back(obj);
}

GameObject& PrefabObjMap::GetFreeAObject(std::string_view prefabPath) {
    FreeList& list = GetList(prefabPath);
    while (!list.empty()) {
        GameObject* obj = list.front().get();
        list.pop_front();
        if (obj != nullptr) {
            obj->SetActive(true);
            return *obj;
        }
    }
    return ResourceHelper::LoadRes(prefabPath);
}

}  // namespace canopy
