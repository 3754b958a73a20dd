#pragma once
// Easing curves: map a tween's normalised time t (0 at the start, 1 at the end) to its progress.
// Every curve gives 0 at 0 and 1 at 1.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace canopy {

enum class Ease : std::uint8_t {
    Linear,   // constant speed
    OutQuad,  // fast start, slowing to a stop (the default)
    InCirc,   // slow start, accelerating hard towards the end (a drop onto a branch)
};

// Progress at normalised time t; t outside 0..1 is clamped.
[[nodiscard]] inline float EaseValue(Ease ease, float t) {
    t = std::min(std::max(t, 0.0f), 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
    }
    return t;
}

}  // namespace canopy
