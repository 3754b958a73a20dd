/*
 * Resolves a path below a root to an object, then fetches the component to change; a step that
 * comes up empty ends the call quietly. FindSceneObject does the lookup for the setters that take
 * a path, and SetHP reaches its image through SetImageRate.
 */
#include "objects/SceneObjectFastSetHelper.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/HPData.h"

namespace canopy {

GameObject* SceneObjectFastSetHelper::FindSceneObject(const Transform* root, std::string_view path) {
    if (root == nullptr) {
        return nullptr;
    }
    Transform* found = root->Find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
}

void SceneObjectFastSetHelper::SetImageRate(const Transform* root, std::string_view path, float rate) {
    if (GameObject* o = FindSceneObject(root, path)) {
        if (auto* image = o->GetComponent<Image>()) {
            image->SetFillAmount(rate);
        }
    }
}

void SceneObjectFastSetHelper::SetText(const Transform* root, std::string_view path,
                                       std::string_view textDesc) {
    if (GameObject* o = FindSceneObject(root, path)) {
        if (auto* text = o->GetComponent<Text>()) {
            text->SetText(std::string(textDesc));
        }
    }
}

void SceneObjectFastSetHelper::SetActive(const Transform* root, std::string_view path, bool active) {
    if (GameObject* o = FindSceneObject(root, path)) {
        o->SetActive(active);
    }
}

void SceneObjectFastSetHelper::SetParent(Transform& child, Transform* parent) {
    child.SetParent(parent, true);
    // Has to follow the reparenting: keeping the world placement recomputes the local position,
    // which would undo an earlier zeroing. The child ends up at its parent's origin.
    child.SetLocalPosition({0, 0, 0});
}

void SceneObjectFastSetHelper::SetHP(const Transform* root, std::string_view path, const HPData& hp) {
    // The casts come before the division, so 30 of 40 gives 0.75 where an integer division would
    // give 0.
    SetImageRate(root, path, static_cast<float>(hp.HP) / static_cast<float>(hp.HPMax()));
}

}  // namespace canopy
