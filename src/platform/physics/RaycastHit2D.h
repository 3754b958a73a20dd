#pragma once
// One hit of a 2D ray query. A default hit names no collider and tests false.
#include "platform/core/Vector2.h"

namespace canopy {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid until the collider leaves the world; keep a Ref to hold it
    Vector2 point;                   // world point where the ray meets the collider's edge
    Vector2 normal;                  // outward surface normal there (the reversed ray inside a collider)
    float distance = 0;              // world units from the ray's origin; 0 when the origin is inside
    float fraction = 0;              // distance / the ray's length

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace canopy
