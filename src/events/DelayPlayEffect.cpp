#include "events/DelayPlayEffect.h"

#include <utility>

#include "events/DelayActive.h"
#include "events/SmartCodeHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

DelayPlayEffect& DelayPlayEffect::setDelayPlayEffect(float delayTime, std::string effectPrefabPath,
                                                     Vector2 pos) {
    auto& effect = GameObject::Create(DelayActive::kCarrierName).AddComponent<DelayPlayEffect>();
    effect.delayTime = delayTime;
    effect.effectPrefab = std::move(effectPrefabPath);
    effect.IsNeedDestroyObj = true;
    effect.pos = pos;
    return effect;
}

DelayPlayEffect& DelayPlayEffect::setScale(float vscale) {
    scale = vscale;
    return *this;
}

void DelayPlayEffect::clear() {
    if (IsNeedDestroyObj) {
        Object::Destroy(gameObject());
    } else {
        Object::Destroy(this);
    }
}

void DelayPlayEffect::Update() {
    if (IsDestroyPending()) {
        return;
    }
    delayTime -= Time::deltaTime;
    if (delayTime > 0) {
        return;
    }
    // Cleared first: a path naming no template throws out of PlayEffect, and the component must
    // not try again on every later frame.
    clear();
    if (!effectPrefab.empty()) {
        GameObject& effect = SmartCodeHelper::PlayEffect(effectPrefab, pos);
        // Exact comparison on purpose: only a scale that was set replaces the template's own.
        if (scale != 1.0f) {
            SmartCodeHelper::SetScale(effect, scale);
        }
    }
}

}  // namespace canopy
