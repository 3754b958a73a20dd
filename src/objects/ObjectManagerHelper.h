#pragma once
// Making objects from templates without the engine's "(Clone)" suffix, and int-keyed maps of objects
// kept in step with an index range.
#include <map>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class ObjectManagerHelper {
public:
    using ObjectDic = std::map<int, Ref<GameObject>>;

    // A copy of `vPrefab` under `parent` (world placement kept when `worldPosStay`, else the local
    // one), named exactly as the template, and active.
    static GameObject& CreateSceneObject(const GameObject& vPrefab, Transform* parent, bool worldPosStay);
    static GameObject& CreateSceneObject(const GameObject& vPrefab);
    // A copy of the template at the resource path; its active flag is the template's.
    static GameObject& CreateSceneObject(std::string_view vPrefabPath);

    // Fills the keys FromIndex..ToIndex (inclusive) that `dic` lacks with copies of the template at
    // `PrefebPath`; existing entries stay. Nothing when `dic` is absent.
    static void AddNewObjectToDic(std::string_view PrefebPath, ObjectDic* dic, int FromIndex, int ToIndex);
    // Destroys and forgets every entry whose key lies outside FromIndex..ToIndex.
    static void ClearObjectInDicWithoutIndex(ObjectDic* dic, int FromIndex, int ToIndex);
    // Destroys every object of the map and empties it.
    static void ClearObjectDic(ObjectDic* dic);
};

}  // namespace canopy
