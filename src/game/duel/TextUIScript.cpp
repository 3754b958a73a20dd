/*
 * Sets the label up in one call and then leaves its lifetime to the tween, whose completion step
 * destroys the object.
 */
#include "game/duel/TextUIScript.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace canopy {

void TextUIScript::Init(const std::string& text) {
    GameObject& self = gameObject();
    self.SetActive(true);
    if (auto* label = self.GetComponent<Text>()) {
        label->SetText("+" + text);
    }
    if (GameObject* canvas = GameObject::Find(kCanvasName)) {
        self.transform().SetParent(&canvas->transform(), false);
    }
    self.transform().SetLocalPosition(kStart);
    // The object may be gone before the rise ends, so the step keeps a handle and checks it.
    const Ref<GameObject> handle(self);
    Tween::LocalMoveY(self.transform(), kRiseTo, kSeconds).OnComplete([handle] {
        if (GameObject* o = handle.get()) {
            Object::Destroy(o);
        }
    });
}

}  // namespace canopy
