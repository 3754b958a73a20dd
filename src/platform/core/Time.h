#pragma once
// Frame time as the engine sets it each frame. Inside FixedUpdate and the physics step, deltaTime is
// the fixed step length. Each engine sets all but the catch-up limit as it starts; the limit, a
// setting, has a reset of its own.
#include "platform/process/ResetRegistry.h"

namespace canopy {

class Time {
public:
    // process-lifetime: set by each engine as it starts
    static inline float deltaTime = 0;  // scaled seconds of this frame
    // process-lifetime: set by each engine as it starts
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    // process-lifetime: set by each engine as it starts
    static inline float fixedDeltaTime = 0.02f;  // seconds per fixed step
    // process-lifetime: set by each engine as it starts
    static inline float time = 0;  // scaled seconds since the engine started
    // process-lifetime: set by each engine as it starts
    static inline float unscaledTime = 0;
    // process-lifetime: set by each engine as it starts
    static inline float timeScale = 1;                   // 0 pauses scaled time
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up on
    // process-lifetime: set by each engine as it starts
    static inline int frameCount = 0;
    // process-lifetime: set by each engine as it starts
    static inline double timeAsDouble = 0;  // `time` without single-precision rounding

private:
    static inline const bool limitReset_ = ResetRegistry::Add("Time", [] { maximumDeltaTime = 1.0f / 3.0f; });
};

}  // namespace canopy
