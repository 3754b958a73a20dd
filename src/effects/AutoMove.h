#pragma once
// Walks its object through `posList` (local x, y) in a loop that never ends: `oneMoveDruation`
// seconds per leg in a straight line, then a pause of `oneMoveWaiteTime`. Local z becomes 0.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace canopy {

class AutoMove final : public Behaviour {
public:
    AutoMove() = default;
    AutoMove(const AutoMove&) = default;

    std::vector<Vector2> posList;
    float oneMoveDruation = 1;
    float oneMoveWaiteTime = 0;
    // The point being approached.
    std::int32_t PosIndex = 0;
    // Time elapsed in the current leg.
    float oneMoveDruation_Left = 0;
    // Pause remaining.
    float oneMoveWaiteTime_Left = 0;
    // Where the current leg began.
    Vector2 startPos;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace canopy
