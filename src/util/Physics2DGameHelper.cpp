/*
 * Casts into a fixed array of 16 hits and copies out the first one's point, reading the array only
 * when the count is positive.
 */
#include "util/Physics2DGameHelper.h"

#include <array>

#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastHit2D.h"

namespace canopy {

bool Physics2DGameHelper::GetHitPos(const Collider2D& colider, Vector2 vDir, Vector2& hitPos) {
    std::array<RaycastHit2D, 16> hits{};
    const int count = colider.Raycast(vDir, hits);
    if (count <= 0) {
        return false;
    }
    hitPos = hits[0].point;
    return true;
}

}  // namespace canopy
