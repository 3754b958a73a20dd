/*
 * Forwards to one shared PrefabObjMap, and can tie a taken object to its path through a
 * PrefabPathData marker, which the one-argument SetFreeObject reads back to pick the list.
 */
#include "objects/PrefabPathConfig.h"

#include "config/ResourceHelper.h"
#include "objects/PrefabPathData.h"
#include "platform/core/GameObject.h"
#include "platform/process/ProcessSingleton.h"

namespace canopy {

PrefabObjMap& PrefabPathConfig::objMap() {
    return ProcessSingleton<PrefabObjMap>::Get();
}

GameObject& PrefabPathConfig::Create(std::string_view path) {
    return ResourceHelper::LoadRes(path);
}

GameObject& PrefabPathConfig::GetObject(std::string_view path, bool isSavePrefabPath) {
    GameObject& obj = objMap().GetFreeAObject(path);
    if (isSavePrefabPath) {
        auto* marker = obj.GetLiveComponent<PrefabPathData>();
        if (marker == nullptr) {
            marker = &obj.AddComponent<PrefabPathData>();
        }
        // Written on reused objects too: one released under another path by the two-argument
        // SetFreeObject still carries its old marker, and would later go back to the wrong list.
        marker->prefabPath = std::string(path);
    }
    return obj;
}

void PrefabPathConfig::SetFreeObject(std::string_view path, GameObject& obj) {
    objMap().SetFreeAObject(path, obj);
}

void PrefabPathConfig::SetFreeObject(GameObject& obj) {
    if (const auto* marker = obj.GetLiveComponent<PrefabPathData>()) {
        objMap().SetFreeAObject(marker->prefabPath, obj);
    }
}

}  // namespace canopy
