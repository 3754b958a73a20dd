#pragma once
// On the enemy's body zone: a hero's arrow entering it is a hit, raised as ShootBody on the bus,
// and the arrow is removed. The enemy's own arrows pass through.
#include "platform/core/Behaviour.h"

namespace canopy {

class ShootBodyScript : public Behaviour {
public:
    ShootBodyScript() = default;
    ShootBodyScript(const ShootBodyScript&) = default;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace canopy
