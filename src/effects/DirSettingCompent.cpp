/*
 * Measures two marker objects lazily and keeps the results in posStart and direction, where a zero
 * vector means not measured yet.
 */
#include "effects/DirSettingCompent.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "util/MathHelper.h"
#include "util/PositionHelper.h"

namespace canopy {

Vector2 DirSettingCompent::GetStartPos() {
    if (!MathHelper::IsZeroVec2(posStart)) {
        return posStart;
    }
    if (StartPosObject == nullptr) {
        throw std::logic_error("DirSettingCompent on " + gameObject().name + " has no StartPosObject");
    }
    posStart = PositionHelper::GetPos(*StartPosObject);
    return posStart;
}

Vector2 DirSettingCompent::GetDir() {
    if (!MathHelper::IsZeroVec2(direction)) {
        return direction;
    }
    if (DirPosObject == nullptr) {
        throw std::logic_error("DirSettingCompent on " + gameObject().name + " has no DirPosObject");
    }
    // Reads the posStart field directly instead of calling GetStartPos, so a start point measured
    // later does not change a direction already kept.
    direction = (PositionHelper::GetPos(*DirPosObject) - posStart).normalized();
    return direction;
}

}  // namespace canopy
