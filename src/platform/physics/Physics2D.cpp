/*
 * Forwards the gravity setting and the queries to the PhysicsWorld2D of the engine that is current
 * at the time of the call.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace canopy {
namespace {
PhysicsWorld2D& World() {
    return Engine::Current().GetSystem<PhysicsWorld2D>();
}
}  // namespace

Vector2 Physics2D::gravity() {
    return World().gravity();
}
void Physics2D::SetGravity(Vector2 gravity) {
    World().SetGravity(gravity);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
    return World().OverlapPointAll(point);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    const std::vector<Collider2D*> all = World().OverlapPointAll(point);
    // The list is sorted by join order, so the front is the one that joined first.
    return all.empty() ? nullptr : all.front();
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance) {
    return World().Raycast(origin, direction, distance, results);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    RaycastHit2D hit;
    // With room for one hit the world writes just the nearest; with none, hit stays as it was
    // constructed.
    World().Raycast(origin, direction, distance, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

}  // namespace canopy
