#pragma once
// A service the engine ticks at fixed points of the frame (input, physics, tweens, skeletons,
// rendering). Systems are created on first use through Engine::GetSystem<T>() and live as long as
// the engine; within one point they run in the order they were created.
namespace canopy {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Before anything else in the frame (input polling).
    virtual void BeginFrame() {}
    // After the behaviours' FixedUpdate of each fixed step (the physics step and its trigger reports).
    virtual void FixedStep(float step) { (void)step; }
    // After routines (tweens).
    virtual void UpdateTweens(float deltaTime) { (void)deltaTime; }
    // After tweens (skeleton animation and its events).
    virtual void UpdateAnimation(float deltaTime) { (void)deltaTime; }
    // After LateUpdate (cameras, post effects, user interface).
    virtual void Render() {}
    // After the end-of-frame routines, before deferred destruction.
    virtual void EndFrame() {}
};

}  // namespace canopy
