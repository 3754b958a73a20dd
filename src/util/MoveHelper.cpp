#include "util/MoveHelper.h"

namespace canopy {

Vector2 MoveHelper::GetNextPos(Vector2 PosNow, Vector2 TargetPos, float Speed) {
    const Vector2 d = TargetPos - PosNow;
    const float distance = d.magnitude();
    // Already there: there is no direction to step in (and dividing by zero would give NaN).
    if (Speed >= distance || distance == 0.0f) {
        return TargetPos;
    }
    return PosNow + d * (Speed / distance);
}

}  // namespace canopy
