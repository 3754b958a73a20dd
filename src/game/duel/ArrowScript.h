#pragma once
// One arrow in flight, the hero's or the enemy's. The shooter places and turns the arrow, then calls
// ShootStart; from then on each fixed step (not each frame, so the path does not depend on the frame
// rate) advances it on a gravity arc and points it along its path:
//
//   dTime += dt;  GritySpeed.y = Gravity * dTime;  position += (MoveSpeed + GritySpeed) * dt
//
// so after n steps it has moved MoveSpeed * n*dt + (0, Gravity * dt^2 * n(n+1)/2). It removes
// itself on leaving the play area (|x| >= Width or y <= -Height; there is no top edge, an arrow may
// rise out of view and fall back), and a hero's arrow reports that as ShootFail on the bus.
//
// The template ("Prefab/Arrow") has this script on its root, a child "Arrow" with the sprite and a
// trigger collider on a direct child: hit zones look for this script on the collider's parent.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace canopy {

class ArrowScript : public Behaviour {
public:
    // Added to half the visible width and to the visible half height, so an arrow is removed only
    // once it is wholly off screen.
    static constexpr float kAreaMargin = 0.5f;
    // Width-to-height ratio of the design screen.
    static constexpr float kDesignAspect = 0.5625f;
    // Half the width of the play area for a camera of orthographic size `size` on the present
    // screen: the design's (size x kDesignAspect), or the screen's own half width where the screen is
    // wider than the design (landscape, a resized window), so an arrow flies as far as it is seen.
    [[nodiscard]] static float HalfWidthFor(float size);

    ArrowScript() = default;
    ArrowScript(const ArrowScript&) = default;

    // Fire trails for a run of 2, 3, and 4 or more head shots (templates, set by the designer); a
    // skeleton trail is flipped with the arrow by its skeleton, any other by a mirroring scale.
    std::vector<Ref<GameObject>> FirePrefabList;
    // The trail this arrow carries, or none.
    Ref<GameObject> FireRender;
    // World units per second squared; negative pulls down.
    float Gravity = -10.0f;
    // Launch velocity, world units per second.
    Vector3 MoveSpeed;
    // Velocity gained from gravity so far; only y changes.
    Vector3 GritySpeed;
    // Seconds of flight.
    float dTime = 0;
    // The arrow's rotation in degrees; only z changes.
    Vector3 currentAngle;
    bool IsShootStarted = false;
    bool IsBelongLeading = false;
    // Half width of the play area, and how far its lower edge lies below the origin; fixed at launch.
    float Width = 0;
    float Height = 0;

    // Launches the arrow: `angle` degrees (counter-clockwise), `flipx` true sends it left, `power` is
    // the launch speed, `shootnum` the shooter's head-shot run (0 from the enemy). The play area is
    // taken from the orthographic size of the camera on "Main Camera" at this moment (the design
    // size when there is no such camera).
    void ShootStart(float angle, bool flipx, float power, bool isBelongLeading, int shootnum);

    void FixedUpdate() override;

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace canopy
