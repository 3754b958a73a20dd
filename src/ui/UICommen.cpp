/*
 * Creates a panel from the template, then parents and activates it; the canvas reference is
 * static, so one lookup serves every instance.
 */
#include "ui/UICommen.h"

#include "objects/ObjectManagerHelper.h"

namespace canopy {

GameObject* UICommen::OpenUI() {
    const GameObject* prefab = OpenUIPrefab.get();
    if (prefab == nullptr) {
        return nullptr;
    }
    GameObject& panel = ObjectManagerHelper::CreateSceneObject(*prefab);
    // The lookup repeats whenever the shared reference reads as null. If it finds no canvas, the
    // panel is still activated and returned, just not parented here.
    if (m_canvas == nullptr) {
        if (GameObject* found = GameObject::Find("Canvas")) {
            m_canvas = found->GetComponent<Canvas>();
        }
    }
    if (Canvas* canvas = m_canvas.get()) {
        panel.transform().SetParent(&canvas->transform(), false);
    }
    panel.SetActive(true);
    return &panel;
}

void UICommen::CloseUI() {
    Object::Destroy(gameObject());
}

}  // namespace canopy
