/*
 * Turns a screen size in pixels into a canvas scale, keeping the last answer with its inputs so
 * that repeated calls skip the logarithms. The settings are compared again on each call, so
 * changing one needs no reset.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace canopy {

float CanvasScaler::ScaleFactor(int width, int height) const {
    const Answer& a = last_;
    // Compared by bits: the same bits give the same answer.
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (a.valid && a.width == width && a.height == height && a.screenMatchMode == screenMatchMode &&
        same(a.referenceResolution.x, referenceResolution.x) &&
        same(a.referenceResolution.y, referenceResolution.y) &&
        same(a.matchWidthOrHeight, matchWidthOrHeight)) {
        return a.scale;
    }
    last_ = {width, height, referenceResolution, screenMatchMode, matchWidthOrHeight, WorkOut(width, height),
             true};
    return last_.scale;
}

float CanvasScaler::WorkOut(int width, int height) const {
    // A side of zero or less gives 1, which keeps zero and negative numbers out of the divisions
    // and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) {
        return 1.0f;
    }
    const float rw = static_cast<float>(width) / referenceResolution.x;
    const float rh = static_cast<float>(height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For 1440 x 1280 against 720 x 1280, rw is 2 and rh is 1: the logarithms are 1 and 0, and a
    // match of 0.5 gives 2^0.5, about 1.41.
    const float logW = std::log2(rw);
    const float logH = std::log2(rh);
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace canopy
