#include "game/duel/AimSolver.h"

#include <array>
#include <cmath>
#include <limits>

namespace canopy {
namespace {

constexpr int kSamples = 320;

// The height for an elevation whose cosine and sine are given.
float HeightFor(float dx, float cosE, float sinE, float speed, float gravity, float step) {
    const float vx = speed * cosE;
    if (vx <= 1e-6f) {
        return -std::numeric_limits<float>::infinity();
    }
    const float t = dx / vx;
    const float vy = speed * sinE + gravity * step * 0.5f;
    return vy * t + 0.5f * gravity * t * t;
}

// The cosines and sines of the scan's elevations for one largest elevation, kept for the next
// solve: the bot solves every frame of a pull, nearly always for the same bow, and the scan's
// trigonometry was most of the work.
struct ScanAngles {
    float maxElevation = std::numeric_limits<float>::quiet_NaN();
    std::array<float, kSamples + 1> cosE{};
    std::array<float, kSamples + 1> sinE{};
};

const ScanAngles& AnglesFor(float maxElevation) {
    // process-lifetime: derived from its argument alone, one for each thread
    thread_local ScanAngles angles;
    if (!(angles.maxElevation == maxElevation)) {
        const float lo = -maxElevation;
        const float span = 2 * maxElevation;
        for (int i = 0; i <= kSamples; ++i) {
            const float e = i == 0 ? lo : lo + span * static_cast<float>(i) / kSamples;
            angles.cosE[static_cast<std::size_t>(i)] = std::cos(e);
            angles.sinE[static_cast<std::size_t>(i)] = std::sin(e);
        }
        angles.maxElevation = maxElevation;
    }
    return angles;
}

}  // namespace

float AimSolver::HeightAt(float dx, float elevation, float speed, float gravity, float step) {
    return HeightFor(dx, std::cos(elevation), std::sin(elevation), speed, gravity, step);
}

AimSolution AimSolver::Solve(float dx, float dy, float speed, float gravity, float step, float maxElevation) {
    // The height reached at the target's distance rises with the elevation up to the longest-range
    // angle and falls after it: scan up from the lowest aim for the first crossing, then bisect.
    const ScanAngles& angles = AnglesFor(maxElevation);
    const float lo = -maxElevation;
    const float span = 2 * maxElevation;
    float best = lo;
    float bestMiss = std::numeric_limits<float>::infinity();
    float previous = lo;
    float previousMiss = HeightFor(dx, angles.cosE[0], angles.sinE[0], speed, gravity, step) - dy;
    for (int i = 1; i <= kSamples; ++i) {
        const float e = lo + span * static_cast<float>(i) / kSamples;
        const auto at = static_cast<std::size_t>(i);
        const float miss = HeightFor(dx, angles.cosE[at], angles.sinE[at], speed, gravity, step) - dy;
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
