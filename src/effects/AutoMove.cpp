/*
 * Moves the object leg by leg: Update first uses up any pause, then advances the leg's clock and
 * interpolates from startPos, which Start sets to the object's initial place.
 */
#include "effects/AutoMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

void AutoMove::Start() {
    const Vector3 p = transform().localPosition();
    startPos = {p.x, p.y};
}

void AutoMove::Update() {
    const float dt = Time::deltaTime;
    if (oneMoveWaiteTime_Left > 0) {
        oneMoveWaiteTime_Left -= dt;
        return;
    }
    if (posList.empty()) {
        return;
    }
    if (PosIndex < 0 || PosIndex >= static_cast<std::int32_t>(posList.size())) {
        PosIndex = 0;
    }
    const Vector2 target = posList[static_cast<std::size_t>(PosIndex)];
    oneMoveDruation_Left += dt;
    // A duration of 0 fails this test and jumps straight to the target, so the division never sees
    // zero. Time beyond a leg's end is dropped, not carried over.
    if (oneMoveDruation_Left < oneMoveDruation) {
        const Vector2 p = Vector2::Lerp(startPos, target, oneMoveDruation_Left / oneMoveDruation);
        transform().SetLocalPosition({p.x, p.y, 0});
        return;
    }
    transform().SetLocalPosition({target.x, target.y, 0});
    oneMoveDruation_Left = 0;
    oneMoveWaiteTime_Left = oneMoveWaiteTime;
    startPos = target;
    PosIndex = (PosIndex + 1) % static_cast<std::int32_t>(posList.size());
}

}  // namespace canopy
