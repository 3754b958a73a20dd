#pragma once
// An axis-aligned box in its object's frame (it turns with the object's rotation).
#include "platform/core/Vector2.h"
#include "platform/physics/Collider2D.h"

namespace canopy {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;

    // Full width and height in local units; default 1 x 1. Negative sizes count as their magnitude.
    [[nodiscard]] Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

    [[nodiscard]] Shape shape() const override { return {Shape::Kind::Box, size_, 0}; }

private:
    Vector2 size_{1, 1};
};

}  // namespace canopy
