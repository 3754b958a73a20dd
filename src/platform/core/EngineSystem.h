#pragma once
// A service the engine ticks at fixed points of the frame (input, physics, tweens, skeletons,
// rendering). Systems are created on first use through Engine::GetSystem<T>() and live as long as
// the engine; a system names the phases it is ticked at when it is made, and within one phase the
// systems run in the order they were created.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace canopy {

// The points of the frame a system can hook, in frame order.
enum class FramePhase : std::uint8_t {
    BeginFrame,  // before anything else in the frame (input polling)
    FixedStep,   // after the behaviours' FixedUpdate of each fixed step (the physics step and its trigger
                 // reports)
    Tweens,      // after routines
    Animation,   // after tweens (skeleton animation and its events)
    Render,      // after LateUpdate (cameras, post effects, user interface)
    EndFrame,    // after the end-of-frame routines, before deferred destruction
};
inline constexpr std::size_t kFramePhaseCount = 6;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    [[nodiscard]] bool Hooks(FramePhase phase) const { return (phases_ & Bit(phase)) != 0; }
    // Called at each phase the system hooks, with the frame's scaled delta time (at FixedStep, the
    // length of the fixed step).
    virtual void Tick(FramePhase phase, float deltaTime) {
        (void)phase;
        (void)deltaTime;
    }

protected:
    explicit EngineSystem(std::initializer_list<FramePhase> phases) {
        for (FramePhase p : phases) {
            phases_ = static_cast<std::uint8_t>(phases_ | Bit(p));
        }
    }

private:
    static constexpr std::uint8_t Bit(FramePhase phase) {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(phase));
    }
    std::uint8_t phases_ = 0;
};

}  // namespace canopy
