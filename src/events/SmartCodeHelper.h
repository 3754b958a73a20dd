#pragma once
// One-line shortcuts: delayed activation, uniform scale, an effect at a position. Main thread only.
#include <string_view>

#include "platform/core/Vector2.h"

namespace canopy {

class GameObject;

class SmartCodeHelper {
public:
    // DelayActive::setDelayActive: hides `vactiveObj` now and shows it after `delayTime` seconds.
    static GameObject& setDelayActive(float delayTime, GameObject& vactiveObj);
    // Local scale (scale, scale, scale).
    static void SetScale(GameObject& obj, float scale);
    // A fresh, unpooled instance of the template at `prefabPath` (PrefabPathConfig::Create) at the
    // world position (pos.x, pos.y, 0).
    static GameObject& PlayEffect(std::string_view prefabPath, Vector2 pos);
};

}  // namespace canopy
