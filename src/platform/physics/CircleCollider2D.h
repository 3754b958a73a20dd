#pragma once
// A circle around the collider's offset.
#include "platform/physics/Collider2D.h"

namespace canopy {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;

    // Local units; default 0.5. A negative radius counts as its magnitude.
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float radius);

    [[nodiscard]] Shape shape() const override { return {Shape::Kind::Circle, {}, radius_}; }

private:
    float radius_ = 0.5f;
};

}  // namespace canopy
