/*
 * Converts between 2D directions and degrees measured from up. Turning the up vector with
 * RotateVec2 by some angle gives a direction for which getDegreeFromZero reports that angle again,
 * within a full turn and rounding.
 */
#include "util/RotationHelper.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "util/MathHelper.h"

namespace canopy {

float RotationHelper::getDegreeFromZero(Vector2 Dir, bool IsClockRound) {
    if (MathHelper::IsZeroVec2(Dir)) {
        return 0;
    }
    // Unsigned angle to up: cos = (Dir . up) / |Dir|. Vector2::normalized gives zero below 1e-5, which
    // is coarser than the zero test above, so divide here.
    const float length = Dir.magnitude();
    float cosine = Dir.y / length;
    // Rounding can push the quotient just past 1 in size, where acos would return NaN.
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    const float a = std::acos(cosine) * 57.29578f;
    if (!IsClockRound) {
        // acos covers only 0..180, so the sign of x picks the side. For (1, 0) a is 90:
        // counter-clockwise that is 270, clockwise it stays 90.
        return Dir.x > 0 ? 360.0f - a : a;
    }
    return Dir.x < 0 ? 360.0f - a : a;
}

float RotationHelper::getFaceToRotation(Vector2 StartDir, Vector2 EndDir) {
    // The plain difference can take the long way: from 350 to 10 it is -340, which getNearRotation
    // turns into 20.
    return getDegreeFromZero(EndDir, false) - getDegreeFromZero(StartDir, false);
}

void RotationHelper::SetRotation(GameObject* obj, float tAngel) {
    if (obj == nullptr) {
        return;
    }
    obj->transform().SetLocalEulerAngles({0, 0, tAngel});
}

Vector2 RotationHelper::RotateVec2(Vector2 StartDir, float tAngel) {
    const float r = Deg2Rad(tAngel);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {StartDir.x * c - StartDir.y * s, StartDir.x * s + StartDir.y * c};
}

float RotationHelper::getNearRotation(float RotationDegree) {
    if (std::fabs(RotationDegree) > 180.0f) {
        // One full turn is added or removed, so inputs up to 540 in size end within -180..180.
        return RotationDegree > 0 ? RotationDegree - 360.0f : RotationDegree + 360.0f;
    }
    return RotationDegree;
}

}  // namespace canopy
