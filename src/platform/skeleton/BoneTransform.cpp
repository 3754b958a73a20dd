#include "platform/skeleton/BoneTransform.h"

#include <cmath>

namespace canopy {

Affine2D BoneTransform::ToMatrix() const {
    const float cs = std::cos(rotation);
    const float sn = std::sin(rotation);
    // Clockwise in a y-up space: the x axis goes to (cos, -sin), the y axis to (sin, cos).
    Affine2D m;
    m.a = cs * scaleX;
    m.b = -sn * scaleX;
    m.c = sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

}  // namespace canopy
