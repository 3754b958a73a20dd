#pragma once
// Frame time as the engine sets it each frame. Inside FixedUpdate and the physics step, deltaTime is
// the fixed step length.
namespace canopy {

class Time {
public:
    static inline float deltaTime = 0;           // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;   // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;  // seconds per fixed step
    static inline float time = 0;                // scaled seconds since the engine started
    static inline float unscaledTime = 0;
    static inline float timeScale = 1;                   // 0 pauses scaled time
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up on
    static inline int frameCount = 0;
    static inline double timeAsDouble = 0;  // `time` without single-precision rounding
};

}  // namespace canopy
