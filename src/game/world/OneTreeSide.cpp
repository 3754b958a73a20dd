/*
 * Converts between the world position of a branch origin and the point where a character stands on
 * it, and mirrors the direct children of a right-hand branch. StandDistance supplies the offset
 * for both conversions, so in x and y one undoes the other.
 */
#include "game/world/OneTreeSide.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace canopy {

void OneTreeSide::Start() {
    if (!IsRight) {
        return;
    }
    Transform& branch = transform();
    for (std::size_t i = 0; i < branch.childCount(); ++i) {
        Transform& child = branch.GetChild(i);
        // Replaces the child's whole local scale, so a scale set on the template does not survive
        // the mirroring.
        child.SetLocalScale({-1, 1, 1});
        Vector3 p = child.localPosition();
        p.x = -p.x;
        child.SetLocalPosition(p);
    }
}

float OneTreeSide::StandDistance() const {
    const Transform* pos = transform().Find(kStandPointName);
    return pos != nullptr ? std::fabs(pos->localPosition().x) : 0.0f;
}

Vector3 OneTreeSide::GetStandPos() const {
    // The local distance is applied to world x unscaled: with the origin at x 2 and "Pos" at local
    // x -1.5, a right branch gives 3.5 and a left one 0.5.
    const float d = StandDistance();
    const Vector3 origin = transform().position();
    return {IsRight ? origin.x + d : origin.x - d, origin.y, 0};
}

Vector3 OneTreeSide::GetPos(Vector3 standPos) const {
    const float d = StandDistance();
    return {IsRight ? standPos.x - d : standPos.x + d, standPos.y, 0};
}

}  // namespace canopy
