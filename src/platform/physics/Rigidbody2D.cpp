/*
 * Keeps a body's settings in fields and, while a Box2D body exists, passes each change straight on
 * to it. Velocity reads prefer the live body, since the simulation changes it, and fall back to
 * the fields otherwise. Enabling and switching simulation on lead through Join to the physics
 * world; disabling, destruction and switching off lead through Leave.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace canopy {

// Velocities come through the getters because the other's fields can lag behind its simulated
// body. The world and body pointers keep their null defaults, so two components never share one
// Box2D body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType_(other.bodyType_),
      gravityScale_(other.gravityScale_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      simulated_(other.simulated_) {}

Rigidbody2D::~Rigidbody2D() {
    Leave();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (body_ != nullptr) {
        body_->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                       : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody);
        body_->SetAwake(type != RigidbodyType2D::Static);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_ != nullptr) {
        body_->SetGravityScale(scale);
        // A sleeping body is not integrated, so without waking it the new scale would have no
        // effect yet.
        body_->SetAwake(true);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (body_ != nullptr) {
        const b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_ != nullptr) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
        body_->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ != nullptr ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr) {
        // Box2D works in radians: 90 degrees per second is passed as about 1.571.
        body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) {
        return;
    }
    // Set before Join, which does nothing while the flag is false.
    simulated_ = simulated;
    if (simulated) {
        if (isActiveAndEnabled()) {
            Join();
        }
    } else {
        Leave();
    }
}

void Rigidbody2D::Join() {
    if (simulated_) {
        Engine::Current().GetSystem<PhysicsWorld2D>().Add(*this);
    }
}

void Rigidbody2D::Leave() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

void Rigidbody2D::OnEnable() {
    Join();
}
void Rigidbody2D::OnDisable() {
    Leave();
}
void Rigidbody2D::OnDestroy() {
    Leave();
}

}  // namespace canopy
