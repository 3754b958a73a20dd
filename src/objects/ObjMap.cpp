#include "objects/ObjMap.h"

#include "objects/ObjMapData.h"

#include <utility>

namespace canopy {

ObjMap::ObjMap(ObjMap&& other) noexcept : objDic(std::move(other.objDic)), self_(std::move(other.self_)) {
    *self_ = this;
    other.objDic.clear();
    other.self_ = std::make_shared<ObjMap*>(&other);
}

ObjMap& ObjMap::operator=(ObjMap&& other) noexcept {
    if (this != &other) {
        // This pool's own markers lose their pool with the old handle; the other's follow it here.
        objDic = std::move(other.objDic);
        self_ = std::move(other.self_);
        *self_ = this;
        other.objDic.clear();
        other.self_ = std::make_shared<ObjMap*>(&other);
    }
    return *this;
}

ObjMap::FreeList& ObjMap::GetList(std::string_view key) {
    auto it = objDic.find(key);
    if (it == objDic.end()) {
        it = objDic.emplace(std::string(key), FreeList{}).first;
    }
    return it->second;
}

void ObjMap::SetObjectManagedByMap(std::string_view key, GameObject& obj) {
    auto* marker = obj.GetLiveComponent<ObjMapData>();
    if (marker == nullptr) {
        marker = &obj.AddComponent<ObjMapData>();
    }
    marker->key = std::string(key);
    marker->map = handle();
}

void ObjMap::SetFreeAObject(GameObject& obj) {
    const auto* marker = obj.GetLiveComponent<ObjMapData>();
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
