/*
 * Measures planar screen distance from the press: 12 across and 16 up, exactly 20, is not far.
 */
#include "game/duel/AimGesture.h"

#include <cmath>

namespace canopy {

bool AimGesture::Far(Vector3 p) const {
    const float dx = p.x - pressAt.x;
    const float dy = p.y - pressAt.y;
    return std::sqrt(dx * dx + dy * dy) > kDragPixels;
}

}  // namespace canopy
