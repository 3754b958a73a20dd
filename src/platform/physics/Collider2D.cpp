/*
 * Keeps a collider's settings and hands what concerns the simulation to the PhysicsWorld2D it has
 * joined. Enabling adds it, disabling or destroying removes it, and a changed setting rebuilds its
 * fixture. Out of the world the setters only store values and the queries find nothing.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace canopy {

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

// The world lists colliders by raw pointer, so one that is still listed must leave before its
// memory goes.
Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (world_ != nullptr) {
        world_->Rebuild(*this);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return rigidbody_;
}

Vector2 Collider2D::worldCenter() const {
    return transform().TransformPoint({offset_.x, offset_.y, 0}).xy();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (world_ == nullptr) {
        return false;
    }
    world_->SyncTransforms();
    // Read fixture_ only after the sync, which may have replaced it.
    return fixture_ != nullptr && fixture_->TestPoint({point.x, point.y});
}

int Collider2D::Raycast(Vector2 direction, std::span<RaycastHit2D> results, float distance) const {
    if (world_ == nullptr || fixture_ == nullptr) {
        return 0;
    }
    return world_->Raycast(worldCenter(), direction, distance, results, this);
}

void Collider2D::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld2D>().Add(*this);
}

void Collider2D::OnDisable() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

void Collider2D::OnDestroy() {
    OnDisable();
}

}  // namespace canopy
