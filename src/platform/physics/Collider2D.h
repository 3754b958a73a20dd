#pragma once
// The base of the 2D colliders. A collider is in the physics world while it is enabled and its object
// is active in a live scene; disabling, deactivating or destroying takes it out at once, so queries
// stop finding it and it reports no more trigger entries.
//
// The shape follows the object's transform: position, z rotation and scale (the box scales per axis,
// the circle by the larger of |scale x| and |scale y|), read before every physics step and every query.
// A collider on an object with a Rigidbody2D moves with that body; otherwise it is static.
//
// Trigger entries: when a trigger collider and any other collider (trigger or not, on any kind of
// body or none) start to overlap, every Behaviour on each of the two objects gets
// OnTriggerEnter2D(the other collider) once, after the physics step in which they started to touch.
// They report again only after they have separated (or one left the world) and touch anew.
#include <cstdint>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"

class b2Body;
class b2Fixture;

namespace canopy {

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Centre of the shape relative to the object's origin, in the object's local units.
    [[nodiscard]] Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // A trigger reports entries and is passed through by bodies.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or nullptr for a static collider or one out of the world.
    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    [[nodiscard]] bool inWorld() const { return fixture_ != nullptr; }
    // The shape's centre in world coordinates (the offset through the transform).
    [[nodiscard]] Vector2 worldCenter() const;

    // True when the world point lies inside this collider (false while out of the world).
    [[nodiscard]] bool OverlapPoint(Vector2 point) const;
    // Casts a ray from worldCenter() along `direction`, ignoring this collider and the others on its
    // object or its body; fills `results` with at most results.size() hits, nearest first, and
    // returns how many it wrote.
    int Raycast(Vector2 direction, std::span<RaycastHit2D> results,
                float distance = Physics2D::kInfinity) const;

    // What a concrete collider describes, in its object's local units, before scaling.
    struct Shape {
        enum class Kind : std::uint8_t { Box, Circle };
        Kind kind = Kind::Box;
        Vector2 size;      // Box: full width and height
        float radius = 0;  // Circle
    };
    [[nodiscard]] virtual Shape shape() const = 0;

protected:
    Collider2D() = default;
    // A copy takes the settings only; it joins the world when its object goes live.
    Collider2D(const Collider2D& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Concrete colliders call this when their shape changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;

    Vector2 offset_;
    bool isTrigger_ = false;

    // World state, never copied.
    PhysicsWorld2D* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;
    std::uint64_t order_ = 0;  // when it joined the world; orders query results and reports
    Vector2 builtScale_;       // scale the fixture was built for
    bool shapeDirty_ = false;
};

}  // namespace canopy
