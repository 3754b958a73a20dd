#pragma once
// Hides an object by moving it far away and shows it again at its old local position, without
// deactivating it (its components keep running).
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace canopy {

class GameObject;

class SceneObjectHide final : public Component {
public:
    SceneObjectHide() = default;
    SceneObjectHide(const SceneObjectHide&) = default;

    static constexpr Vector3 FarAwayPos{999999, 999999, 999999};
    Vector3 OldPos;
    bool IsVisible = true;

    // Takes the object's SceneObjectHide (adding one when needed); nothing for no object.
    static void SetVisible(GameObject* object, bool visible);
    void SetVisible(bool visible);
};

}  // namespace canopy
