#include "game/duel/AimSolver.h"

#include <cmath>
#include <limits>

namespace canopy {

float AimSolver::HeightAt(float dx, float elevation, float speed, float gravity, float step) {
    const float vx = speed * std::cos(elevation);
    if (vx <= 1e-6f) {
        return -std::numeric_limits<float>::infinity();
    }
    const float t = dx / vx;
    const float vy = speed * std::sin(elevation) + gravity * step * 0.5f;
    return vy * t + 0.5f * gravity * t * t;
}

AimSolution AimSolver::Solve(float dx, float dy, float speed, float gravity, float step, float maxElevation) {
    // The height reached at the target's distance rises with the elevation up to the longest-range
    // angle and falls after it: scan up from the lowest aim for the first crossing, then bisect.
    constexpr int kSamples = 320;
    const float lo = -maxElevation;
    const float span = 2 * maxElevation;
    float best = lo;
    float bestMiss = std::numeric_limits<float>::infinity();
    float previous = lo;
    float previousMiss = HeightAt(dx, lo, speed, gravity, step) - dy;
    for (int i = 1; i <= kSamples; ++i) {
        const float e = lo + span * static_cast<float>(i) / kSamples;
        const float miss = HeightAt(dx, e, speed, gravity, step) - dy;
        if (previousMiss < 0 && miss >= 0) {
            float a = previous;
            float b = e;
            for (int k = 0; k < 40; ++k) {
                const float mid = 0.5f * (a + b);
                if (HeightAt(dx, mid, speed, gravity, step) - dy < 0) {
                    a = mid;
                } else {
                    b = mid;
                }
            }
            return {0.5f * (a + b), true};
        }
        if (std::fabs(miss) < bestMiss) {
            bestMiss = std::fabs(miss);
            best = e;
        }
        previous = e;
        previousMiss = miss;
    }
    return {best, false};
}

}  // namespace canopy
