/*
 * Stores the radius first, because the rebuild reads it back through shape().
 */
#include "platform/physics/CircleCollider2D.h"

namespace canopy {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

}  // namespace canopy
