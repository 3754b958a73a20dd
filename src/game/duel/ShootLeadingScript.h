#pragma once
// On the hero's zone: an enemy arrow entering it raises ShootLeading on the bus and flies on (it is
// removed when it leaves the play area). The hero's own arrows pass through.
#include "platform/core/Behaviour.h"

namespace canopy {

class ShootLeadingScript : public Behaviour {
public:
    ShootLeadingScript() = default;
    ShootLeadingScript(const ShootLeadingScript&) = default;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace canopy
