#pragma once
// A body the 2D physics simulates. Colliders on the same game object move with it; colliders on an
// object without one are static and follow their transform. Settings may be changed at any time and
// take effect at once when the body is in the world.
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

class b2Body;

namespace canopy {

class PhysicsWorld2D;

// How a body moves. At least one body of a touching pair must be dynamic for a contact or a
// trigger to be reported.
enum class RigidbodyType2D {
    Dynamic,    // moved by gravity, velocity and contacts
    Kinematic,  // moved by its velocity or its transform only; contacts do not push it
    Static,     // moved by its transform only
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    // A copy takes the settings and velocity; it joins the world when its object goes live.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    [[nodiscard]] RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    // Multiplies the world's gravity for this body; 0 floats. Default 1.
    [[nodiscard]] float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // World units per second.
    [[nodiscard]] Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    [[nodiscard]] float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Off: the body and its colliders leave the world until it is switched on again.
    [[nodiscard]] bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // True while the body is in the physics world (enabled, simulated, object active).
    [[nodiscard]] bool inWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    void Join();
    void Leave();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    Vector2 velocity_;  // kept while out of the world
    float angularVelocity_ = 0;
    bool simulated_ = true;

    // World state, never copied.
    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
};

}  // namespace canopy
