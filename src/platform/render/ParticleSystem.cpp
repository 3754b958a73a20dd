/*
 * Emits particles, moves them and retires them, holding the live ones in one vector that keeps
 * birth order. Play starts a cycle clock; each Simulate step turns the stretch of clock it covers
 * into bursts and a rate count, both of which reach Spawn through Emit. The same step then moves
 * every live particle, drops the expired ones and checks whether the system has run out, which
 * triggers the stop action. Size, colour and world position are not stored but worked out from a
 * particle when asked.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace canopy {
namespace {
// Whole particles due from an accumulated fraction. Sums of rate * dt land a hair under whole
// numbers (10/s over 0.1 s gives 0.99999994), which would emit a frame late; round those up.
int WholeParticles(float carry) {
    // 10/s over 0.1 s gives 0.99999994, which becomes 1 here; the caller's carry is then left a
    // hair below zero and the next step absorbs it.
    return static_cast<int>(carry + 1e-4f);
}

// Equal bounds take no number from Random, so a constant setting does not shift the sequence later
// draws see.
float Draw(MinMax range) {
    return range.min == range.max ? range.min : Random::Range(range.min, range.max);
}
}  // namespace

void ParticleSystem::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    // Playing again while already playing keeps the clock and carry; only a start from stopped
    // begins a new cycle at 0.
    if (playing_) {
        return;
    }
    playing_ = true;
    played_ = true;
    finished_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    burstsAtZeroDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) {
        particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    // Marks a system that was never played as having run, so a lone Emit also reaches the finish
    // check in Simulate.
    played_ = true;
    finished_ = false;
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

void ParticleSystem::Spawn() {
    // A particle over the limit is dropped for good: the rate carry has already been reduced by
    // it.
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    Particle p;
    const float spread = Random::Range(-shapeAngle, shapeAngle);
    const float angle = (shapeDirection + spread) * Mathf::Deg2Rad;
    const float speed = Draw(startSpeed);
    Vector2 dir{std::cos(angle), std::sin(angle)};
    Vector2 offset;
    if (shapeRadius > 0) {
        const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float r = shapeRadius * std::sqrt(Random::value());
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    if (simulationSpace == SimulationSpace::World) {
        const Affine2D m = transform().localToWorldMatrix();
        const Vector3 origin = m.Apply(Vector3(offset));
        p.position = {origin.x, origin.y};
        // Normalized so that the emitter's scale can turn the direction but not change the speed.
        const Vector2 worldDir = Vector3(m.ApplyVector(Vector3(dir))).xy().normalized();
        p.velocity = worldDir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Kept above zero because CurrentSize and CurrentColor divide by it.
    p.lifetime = std::max(Draw(startLifetime), 1e-3f);
    p.startSize = Draw(startSize);
    p.rotation = Draw(startRotation);
    // As a rotation matrix takes them: an unrotated particle has cosine 1 and its signed zero as sine.
    const float r = p.rotation * Mathf::Deg2Rad;
    p.rotationCos = r == 0 ? 1.0f : std::cos(r);
    p.rotationSin = r == 0 ? r : std::sin(r);
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const Burst& b : bursts) {
        // A burst at time 0 fires when the cycle starts; others when the clock passes them.
        const bool due = b.time <= 0 ? (from <= 0 && !burstsAtZeroDone_) : (b.time > from && b.time <= to);
        if (due) {
            Emit(b.count);
        }
    }
    // Set after the loop so that several bursts at time 0 all fire; a following step that again
    // starts at 0 then skips them.
    if (from <= 0) {
        burstsAtZeroDone_ = true;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (playing_) {
        float from = cycleTime_;
        float to = cycleTime_ + dt;
        // Clamped to the cycle's end. With duration 1, a looping step from 0.9 to 1.2 emits for
        // 0.1 s here and for the remaining 0.2 s in the loop below.
        EmitBurstsBetween(from, std::min(to, duration));
        if (rateOverTime > 0) {
            rateCarry_ += rateOverTime * (std::min(to, duration) - from);
            const int n = WholeParticles(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        while (to >= duration) {
            if (!looping) {
                playing_ = false;
                break;
            }
            // A new cycle: bursts fire again.
            to -= duration;
            burstsAtZeroDone_ = false;
            EmitBurstsBetween(0, to);
            if (rateOverTime > 0) {
                rateCarry_ += rateOverTime * to;
                const int n = WholeParticles(rateCarry_);
                rateCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            // With no length to subtract, `to` would never drop below duration and the loop would
            // not end.
            if (duration <= 0) {
                break;
            }
        }
        cycleTime_ = to;
    }
    const Vector2 gravity{0, -9.81f * gravityModifier};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // remove_if keeps the survivors in order, so the vector stays oldest first, the order the
    // renderer draws in.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Setting finished_ first limits the stop action to once per run; Play and Emit clear it
    // again.
    if (played_ && !playing_ && particles_.empty() && !finished_) {
        finished_ = true;
        if (stopAction == StopAction::Destroy) {
            Object::Destroy(gameObject());
        } else if (stopAction == StopAction::Disable) {
            gameObject().SetActive(false);
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    return p.startSize * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(Mathf::Clamp01(p.age / p.lifetime));
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) {
        return p.position;
    }
    const Vector3 w = transform().localToWorldMatrix().Apply(Vector3(p.position));
    return {w.x, w.y};
}

}  // namespace canopy
