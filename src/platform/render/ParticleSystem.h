#pragma once
// A simple particle system for hit flashes, blood bursts, fire and celebration bursts.
//
// Emission: `rateOverTime` particles per second while playing, plus bursts at given times within
// each cycle of `duration` seconds (repeated while `looping`). Each particle starts at the emitter
// (within `shapeRadius`), moving at a random start speed in a cone of `shapeAngle` degrees either
// side of `shapeDirection` (degrees counter-clockwise from +x in the emitter's space; 90 is up), and
// lives a random start lifetime. Gravity pulls along world -y at 9.81 * gravityModifier units/s².
// Size and colour over lifetime scale the start values by the particle's age / lifetime.
//
// World simulation leaves particles where they were born when the emitter moves; local simulation
// carries them with it. `playOnEnable` starts it whenever its object becomes active; Stop ends
// emission and lets live particles finish (or clears them); `isFinished()` is true once stopped
// (by Stop or the end of a non-looping cycle) with no particle left. With stopAction Destroy the
// object is destroyed when it finishes.
//
// Its ParticleSystemRenderer (on the same object) draws the particles through the batcher on its
// sorting layer. Random draws come from the engine's seedable Random.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Gradient.h"

namespace canopy {

// A start value drawn at random between min and max for each particle (min == max: a constant).
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads as one number
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Whether live particles move with the emitter (Local) or stay where they were born (World).
enum class SimulationSpace { Local, World };
// What happens to the emitter's object once it has finished: nothing, deactivated or destroyed.
enum class StopAction { None, Disable, Destroy };

class ParticleSystem final : public Behaviour {
public:
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 0;
    };
    struct Particle {
        Vector2 position;  // world or emitter space, as simulated
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 0.1f;
        float rotation = 0;  // degrees
        // The cosine and sine of the rotation, worked out when the particle is emitted: a particle
        // keeps its rotation, and its quad is placed by them every frame.
        float rotationCos = 1;
        float rotationSin = 0;
        Color startColor;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    // Main settings.
    float duration = 1.0f;
    bool looping = false;
    bool playOnEnable = true;
    MinMax startLifetime{1.0f};
    MinMax startSpeed{2.0f};
    MinMax startSize{0.2f};
    MinMax startRotation{0.0f};
    Color startColor = Color::white();
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 500;
    StopAction stopAction = StopAction::None;
    // Emission.
    float rateOverTime = 0;
    std::vector<Burst> bursts;
    // Shape.
    float shapeDirection = 90.0f;
    float shapeAngle = 25.0f;
    float shapeRadius = 0;
    // Over lifetime: size multiplier from start to end (linear), and a colour gradient multiplied
    // into the start colour.
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    Gradient colorOverLifetime;

    void Play();
    // Ends emission; live particles run out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now (playing or not).
    void Emit(int count);
    // Advances the simulation by `dt` seconds (Update does this with Time::deltaTime).
    void Simulate(float dt);

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isStopped() const { return !playing_; }
    [[nodiscard]] bool isFinished() const { return finished_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle now, after the over-lifetime settings.
    [[nodiscard]] float CurrentSize(const Particle& p) const;
    [[nodiscard]] Color CurrentColor(const Particle& p) const;
    // Where the particle is in world space.
    [[nodiscard]] Vector2 WorldPosition(const Particle& p) const;

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();
    void EmitBurstsBetween(float from, float to);

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    bool played_ = false;  // a system that never ran is not "finished"
    bool burstsAtZeroDone_ = false;
};

}  // namespace canopy
