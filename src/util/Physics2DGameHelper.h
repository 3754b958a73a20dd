#pragma once
// Where a ray from a collider meets the rest of the 2D world.
#include "platform/core/Vector2.h"

namespace canopy {

class Collider2D;

class Physics2DGameHelper {
public:
    // Casts a ray from the collider's centre along vDir (the collider and the others on its object
    // are not hit), keeping at most 16 hits. With a hit, writes the first reported one's point to
    // hitPos and returns true; else returns false and leaves hitPos alone. Allocation-free.
    static bool GetHitPos(const Collider2D& colider, Vector2 vDir, Vector2& hitPos);
};

}  // namespace canopy
