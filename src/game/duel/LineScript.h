#pragma once
// The hero's aim preview: the children of the line's object are dots, laid one fixed physics step of
// flight apart along the arc a shot would take, starting on the shot's origin:
//
//   dot i at pos + v*t + (0, Gravity*t^2),  t = i * fixed step
//
// The arrow's integration falls by about Gravity_arrow * t^2 / 2, so the line template carries half
// the arrow's gravity for the dots to lie on the flown path. The arc grows opaque with the pull: a
// power of twice the level's power per unit of drag (a full draw) shows it fully.
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace canopy {

class LineScript : public Behaviour {
public:
    LineScript() = default;
    LineScript(const LineScript&) = default;

    // Vertical acceleration used for the preview (set on the line template).
    float Gravity = -5.0f;
    // The level's launch speed per unit of drag; set by the hero when the line is made.
    float _powerParameter = 1.0f;
    // Working value; only y is set.
    Vector3 GritySpeed;

    void Init(float powerParameter) { _powerParameter = powerParameter; }
    // Lays the dots for a shot from `pos` (world) at `angle` degrees with launch speed `power`,
    // toward the left when `flipx`.
    void ShootStart(float angle, float power, bool flipx, Vector3 pos);
};

}  // namespace canopy
