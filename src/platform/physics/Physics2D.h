#pragma once
// World queries of the 2D physics, on the running engine's PhysicsWorld2D. Every query first brings
// the colliders in step with their transforms, so an object moved this frame is found where it now is.
// Triggers are found like any other collider.
#include <limits>
#include <span>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace canopy {

class Collider2D;

class Physics2D {
public:
    // A ray "of no limit" reaches this far (world units): further than any scene of ours spans.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayLength = 100000.0f;

    // World units per second squared; default (0, -9.81).
    [[nodiscard]] static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Every collider containing the world point, in the order they joined the world.
    [[nodiscard]] static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    // The first of those, or nullptr.
    [[nodiscard]] static Collider2D* OverlapPoint(Vector2 point);

    // Colliders met by the ray from `origin` along `direction` (need not be unit length) within
    // `distance`, nearest first; a collider that contains the origin is met at distance 0. Writes at
    // most results.size() hits and returns how many. A zero direction meets nothing.
    static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                       float distance = kInfinity);
    // The nearest hit, or an empty one.
    [[nodiscard]] static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity);
};

}  // namespace canopy
