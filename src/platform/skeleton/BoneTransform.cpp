#include "platform/skeleton/BoneTransform.h"

#include <cmath>

namespace canopy {

Affine2D BoneTransform::ToMatrix() const {
    // Unrotated displays and bones need no sine: cos 0 is 1, sin of a zero is that zero.
    const float cs = rotation == 0 ? 1.0f : std::cos(rotation);
    const float sn = rotation == 0 ? rotation : std::sin(rotation);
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
