/*
 * Spends flyLength in steps of speed per update; the defaults, 120 and 5, take 24 updates.
 */
#include "effects/FontFly.h"

#include "platform/core/GameObject.h"

namespace canopy {

void FontFly::Update() {
    Vector3 p = transform().position();
    p.y += speed;
    transform().SetPosition(p);
    flyLength -= speed;
    if (flyLength <= 0) {
        Destroy(this);
    }
}

}  // namespace canopy
