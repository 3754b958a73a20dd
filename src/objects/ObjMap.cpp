#include "objects/ObjMap.h"

#include "objects/ObjMapData.h"

namespace canopy {

ObjMap::FreeList& ObjMap::GetList(std::string_view key) {
    auto it = objDic.find(key);
    if (it == objDic.end()) {
        it = objDic.emplace(std::string(key), FreeList{}).first;
    }
    return it->second;
}

void ObjMap::SetObjectManagedByMap(std::string_view key, GameObject& obj) {
    auto* marker = obj.GetComponent<ObjMapData>();
    if (marker == nullptr) {
        marker = &obj.AddComponent<ObjMapData>();
    }
    marker->key = std::string(key);
    marker->map = this;
}

void ObjMap::SetFreeAObject(GameObject& obj) {
    const auto* marker = obj.GetComponent<ObjMapData>();
    if (marker == nullptr) {
        return;
    }
    // This pool's list, not the marker's pool: the marker's key is all that is read here.
    FreeList& list = GetList(marker->key);
    obj.SetActive(false);
    list.emplace_back(obj);
}

GameObject* ObjMap::GetFreeAObject(std::string_view key) {
    FreeList& list = GetList(key);
    while (!list.empty()) {
        GameObject* obj = list.front().get();
        list.pop_front();
        if (obj != nullptr) {
            obj->SetActive(true);
            return obj;
        }
    }
    return nullptr;
}

}  // namespace canopy
