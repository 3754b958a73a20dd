#pragma once
// One step toward a target at a fixed speed.
#include "platform/core/Vector2.h"

namespace canopy {

class MoveHelper {
public:
    // `Speed` is the distance to cover in this step (speed times step time). Reaching or passing the
    // target lands exactly on it.
    static Vector2 GetNextPos(Vector2 PosNow, Vector2 TargetPos, float Speed);
};

}  // namespace canopy
