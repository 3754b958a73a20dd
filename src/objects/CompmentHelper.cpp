#include "objects/CompmentHelper.h"

namespace canopy {

void CompmentHelper::RemoveAllChildren(Transform& t) {
    while (t.childCount() > 0) {
        Transform& child = t.GetChild(0);
        if (Engine::CurrentOrNull() != nullptr) {
            child.SetParent(nullptr);
            Object::Destroy(child.gameObject());
        } else {
            Object::DestroyImmediate(child.gameObject());
        }
    }
}

}  // namespace canopy
