/*
 * Makes named copies of templates and keeps integer-keyed maps of objects in line with an index
 * range. The CreateSceneObject overloads pass their copy through StripClone before handing it out.
 * The map functions treat both ends of the range as inside it and do nothing for a null map.
 */
#include "objects/ObjectManagerHelper.h"

#include <string>
#include <vector>

#include "config/ResourceHelper.h"

namespace canopy {
namespace {

// Searches again from the start after each erase until no suffix is left, so "Box(Clone)(Clone)"
// becomes "Box".
void StripClone(GameObject& object) {
    constexpr std::string_view kClone = "(Clone)";
    for (std::size_t at = object.name.find(kClone); at != std::string::npos; at = object.name.find(kClone)) {
        object.name.erase(at, kClone.size());
    }
}

}  // namespace

GameObject& ObjectManagerHelper::CreateSceneObject(const GameObject& vPrefab, Transform* parent,
                                                   bool worldPosStay) {
    // Placed under the parent from the start, so nothing of the copy wakes anywhere else.
    GameObject& copy = Object::Instantiate(vPrefab, parent, worldPosStay);
    StripClone(copy);
    // Comes after the rename, so whatever reacts to the activation of a copy of an inactive
    // template already sees the stripped name.
    copy.SetActive(true);
    return copy;
}

GameObject& ObjectManagerHelper::CreateSceneObject(const GameObject& vPrefab) {
    return CreateSceneObject(vPrefab, nullptr, false);
}

GameObject& ObjectManagerHelper::CreateSceneObject(std::string_view vPrefabPath) {
    GameObject& copy = ResourceHelper::LoadRes(vPrefabPath);
    StripClone(copy);
    return copy;
}

void ObjectManagerHelper::AddNewObjectToDic(std::string_view PrefebPath, ObjectDic* dic, int FromIndex,
                                            int ToIndex) {
    if (dic == nullptr) {
        return;
    }
    // Only missing keys cause a load: with keys 1 and 3 present, the range 1 to 4 loads 2 and 4. A
    // range such as 3 to 2 runs no pass.
    for (int i = FromIndex; i <= ToIndex; ++i) {
        if (dic->find(i) == dic->end()) {
            (*dic)[i] = &ResourceHelper::LoadRes(PrefebPath);
        }
    }
}

void ObjectManagerHelper::ClearObjectInDicWithoutIndex(ObjectDic* dic, int FromIndex, int ToIndex) {
    if (dic == nullptr) {
        return;
    }
    // Keys are gathered first because erasing the current entry would invalidate the loop's
    // iterator. For the range 2 to 4 and keys 1, 3 and 5, this ends up holding 1 and 5.
    std::vector<int> outside;
    for (const auto& [key, object] : *dic) {
        if (key < FromIndex || key > ToIndex) {
            outside.push_back(key);
        }
    }
    for (int key : outside) {
        // The reference reads as null when the object was already destroyed elsewhere; its entry
        // is erased all the same.
        if (GameObject* object = (*dic)[key].get()) {
            Object::Destroy(object);
        }
        dic->erase(key);
    }
}

void ObjectManagerHelper::ClearObjectDic(ObjectDic* dic) {
    if (dic == nullptr) {
        return;
    }
    for (const auto& [key, object] : *dic) {
        if (GameObject* o = object.get()) {
            Object::Destroy(o);
        }
    }
    dic->clear();
}

}  // namespace canopy
