#pragma once
// On the enemy's head zone: a hero's arrow entering it is a hit, raised as ShootHead on the bus,
// and the arrow is removed. The enemy's own arrows pass through.
#include "platform/core/Behaviour.h"

namespace canopy {

class ShootHeadScript : public Behaviour {
public:
    ShootHeadScript() = default;
    ShootHeadScript(const ShootHeadScript&) = default;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace canopy
