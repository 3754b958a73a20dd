/*
 * Empties transforms and attaches click calls to the kind of button an object carries. The path
 * form of SetButtonCall only finds the object and leaves the rest to the object form, which
 * accepts nullptr.
 */
#include "objects/CompmentHelper.h"

#include "objects/ObjectClickTarget.h"
#include "platform/ui/Button.h"

namespace canopy {

void CompmentHelper::RemoveAllChildren(Transform& t) {
    while (t.childCount() > 0) {
        Transform& child = t.GetChild(0);
        if (Engine::CurrentOrNull() != nullptr) {
            child.SetParent(nullptr);
            Object::Destroy(child.gameObject());
        } else {
            // Without a current engine the child is destroyed at once instead of being detached
            // first; the loop relies on this to lower childCount.
            Object::DestroyImmediate(child.gameObject());
        }
    }
}

void CompmentHelper::SetButtonCall(GameObject* ButtonObject, const Callback<>& call) {
    if (ButtonObject == nullptr) {
        return;
    }
    if (Button* button = ButtonObject->GetComponent<Button>()) {
        button->onClick += call;
        return;
    }
    for (const auto& c : ButtonObject->components()) {
        // The first match ends the search, so an object with several click targets gets the call
        // on one.
        if (auto* target = dynamic_cast<ObjectClickTarget*>(c.get())) {
            target->AddClick(call);
            return;
        }
    }
}

void CompmentHelper::SetButtonCall(Transform* rootTrans, std::string_view ButtonPath,
                                   const Callback<>& call) {
    if (rootTrans == nullptr) {
        return;
    }
    if (ButtonPath.empty()) {
        SetButtonCall(&rootTrans->gameObject(), call);
        return;
    }
    Transform* found = rootTrans->Find(ButtonPath);
    SetButtonCall(found != nullptr ? &found->gameObject() : nullptr, call);
}

}  // namespace canopy
