/*
 * Forwards each shortcut to the component, transform or template loader that does the work, and
 * keeps no state.
 */
#include "events/SmartCodeHelper.h"

#include "events/DelayActive.h"
#include "objects/PrefabPathConfig.h"
#include "platform/core/GameObject.h"

namespace canopy {

GameObject& SmartCodeHelper::setDelayActive(float delayTime, GameObject& vactiveObj) {
    return DelayActive::setDelayActive(delayTime, vactiveObj);
}

void SmartCodeHelper::SetScale(GameObject& obj, float scale) {
    obj.transform().SetLocalScale({scale, scale, scale});
}

GameObject& SmartCodeHelper::PlayEffect(std::string_view prefabPath, Vector2 pos) {
    GameObject& effect = PrefabPathConfig::Create(prefabPath);
    // Set after creation, so it replaces whatever position the template carried, with z forced to
    // 0.
    effect.transform().SetPosition({pos.x, pos.y, 0});
    return effect;
}

}  // namespace canopy
