/*
 * Converts between Euler angles in degrees and unit quaternions; eulerAngles undoes Euler up to
 * equivalent angles.
 */
#include "platform/core/Quaternion.h"

#include <numbers>

namespace canopy {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which must read as 0.
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * kDegToRad * 0.5f;
    const float hy = yDeg * kDegToRad * 0.5f;
    const float hz = zDeg * kDegToRad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // q = qy * qx * qz
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    const float sinX = 2.0f * (w * x - y * z);
    float ex = 0, ey = 0, ez = 0;
    // Near x = 90 or -90 the y and z turns share an axis, so only their combination can be
    // recovered, and y takes it all: Euler(90, 50, 20) reads back as (90, 30, 0). The branch also
    // keeps asin from an argument that rounding pushed past 1.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = 2.0f * std::atan2(y, w) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace canopy
