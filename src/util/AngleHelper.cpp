#include "util/AngleHelper.h"

#include <cmath>

namespace canopy {

float AngleHelper::LimitAngleIn0_360(float a) {
    // fmod keeps the dividend's sign, so one shift by 360 and a second fmod land every angle in range.
    return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
}

float AngleHelper::LimitAngleInNPI_PI(float a) {
    const float r = LimitAngleIn0_360(a);
    return r > 180.0f ? r - 360.0f : r;
}

float AngleHelper::AngleToRadius(float a) {
    return a / 180.0f * 3.1415927f;
}

}  // namespace canopy
