#pragma once
// A local pose: translation in skeleton units (world units once loaded), rotation in radians and a
// scale. Rotation is positive clockwise, the convention skeleton art is authored in: a right-facing
// arm turned by a negative angle lifts. Skeleton space itself is y-up, so a bone at (0, 1) sits one
// unit above its parent.
#include "platform/core/Transform.h"

namespace canopy {

struct BoneTransform {
    float x = 0;
    float y = 0;
    float rotation = 0;  // radians, clockwise
    float scaleX = 1;
    float scaleY = 1;

    // The map from this pose's space into its parent's: scale, then rotate, then translate.
    [[nodiscard]] Affine2D ToMatrix() const;
    // This pose followed by `delta` as animations and offsets apply it: translations and rotations
    // add, scales multiply.
    [[nodiscard]] BoneTransform Plus(const BoneTransform& delta) const {
        return {x + delta.x, y + delta.y, rotation + delta.rotation, scaleX * delta.scaleX,
                scaleY * delta.scaleY};
    }
    constexpr bool operator==(const BoneTransform&) const = default;
};

}  // namespace canopy
