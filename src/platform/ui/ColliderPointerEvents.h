#pragma once
// Pointer notifications for world objects with 2D colliders, the way a button on the user
// interface gets them from the event system. When the primary pointer goes down, the collider
// under it (the one nearest the camera, i.e. the smallest z; the first to join the physics world
// on a tie) is pressed and every ColliderPointerHandler on its object gets OnMouseDown. When the
// pointer goes up, the pressed object's handlers get OnMouseUp wherever the release is, and also
// OnMouseUpAsButton when the release is over the same object (a click).
//
// The system is made by the first handler that wakes up and runs at the start of each frame, after
// input is latched. It needs the "Main Camera" to turn the pointer into a world point. A handler
// that throws is logged like a failing step and the others still run.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace canopy {

class GameObject;
class Collider2D;

// What a component implements to be told of presses on its object's collider (see above); each
// notification does nothing unless overridden.
class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

class ColliderPointerEvents final : public EngineSystem {
public:
    ColliderPointerEvents();

    // The pointer's world point through the main camera (false without a camera).
    [[nodiscard]] static bool PointerWorldPoint(Vector2& world);
    // The collider a press at the pointer would take, or nullptr.
    [[nodiscard]] static Collider2D* ColliderUnderPointer();

    void BeginFrame();
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        (void)deltaTime;
        BeginFrame();
    }

private:
    Ref<GameObject> pressed_;
};

}  // namespace canopy
