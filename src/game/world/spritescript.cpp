#include "game/world/spritescript.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace canopy {

void spritescript::Start() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (sprite == nullptr) {
        return;
    }
    sprite->SetColor({1, 1, 1, 0});
    // The completion runs only while the renderer lives, so the pointer stays good in it.
    Tween::ColorTo(*sprite, Color{1, 1, 1, kPeakAlpha}, kHalfSeconds).OnComplete([sprite] {
        Tween::ColorTo(*sprite, Color{1, 1, 1, 0}, kHalfSeconds);
    });
}

}  // namespace canopy
