#pragma once
// Setting a fill amount, a text or an active flag on an object found by path below a root; absent
// roots and paths that find nothing change nothing.
#include <string_view>

#include "platform/core/GameObject.h"

namespace canopy {

class HPData;

class SceneObjectFastSetHelper {
public:
    static void SetImageRate(const Transform* root, std::string_view path, float rate);
    static void SetText(const Transform* root, std::string_view path, std::string_view textDesc);
    static void SetActive(const Transform* root, std::string_view path, bool active);
    // Parents `child` under `parent` keeping its world placement, then zeroes its local position.
    static void SetParent(Transform& child, Transform* parent);
    [[nodiscard]] static GameObject* FindSceneObject(const Transform* root, std::string_view path);
    // The fill amount of the image at `path` shows HP over HPMax (as numbers, not integers).
    static void SetHP(const Transform* root, std::string_view path, const HPData& hp);
};

}  // namespace canopy
