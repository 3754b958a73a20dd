/*
 * Adds the component on first use, then moves the object between its own place and FarAwayPos.
 */
#include "ui/SceneObjectHide.h"

#include "objects/CompmentHelper.h"
#include "platform/core/GameObject.h"

namespace canopy {

void SceneObjectHide::SetVisible(GameObject* object, bool visible) {
    if (object == nullptr) {
        return;
    }
    CompmentHelper::GetOrAddCompment<SceneObjectHide>(*object).SetVisible(visible);
}

void SceneObjectHide::SetVisible(bool visible) {
    // Saved only while visible: a second hide would otherwise store FarAwayPos as the place to
    // return to.
    if (IsVisible) {
        OldPos = transform().localPosition();
    }
    transform().SetLocalPosition(visible ? OldPos : FarAwayPos);
    IsVisible = visible;
}

}  // namespace canopy
