/*
 * Stores the size first, because the rebuild reads it back through shape().
 */
#include "platform/physics/BoxCollider2D.h"

namespace canopy {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

}  // namespace canopy
