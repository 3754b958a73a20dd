#pragma once
// A cubic Bezier segment given by its end points and two handles, with the cubic's coefficients
// cached. The points are public and may be moved at any time: the next evaluation notices and
// recomputes.
#include "platform/core/Vector3.h"

namespace canopy {

class BezierLine {
public:
    Vector3 p0;    // start point
    Vector3 p1;    // start handle, relative to p0
    Vector3 p2;    // end handle, relative to p3
    Vector3 p3;    // end point
    float ti = 0;  // not used by the curve

    // The points the coefficients were last computed for; zero until the first computation.
    Vector3 b0, b1, b2, b3;
    // Per axis, the curve is p0 + A t^3 + B t^2 + C t.
    float Ax = 0, Ay = 0, Az = 0;
    float Bx = 0, By = 0, Bz = 0;
    float Cx = 0, Cy = 0, Cz = 0;

    BezierLine(Vector3 v0, Vector3 v1, Vector3 v2, Vector3 v3) : p0(v0), p1(v1), p2(v2), p3(v3) {}

    [[nodiscard]] Vector3 GetPointAtTime(float t);
    // Recomputes the coefficients when any point differs from its cached copy.
    void CheckConstant();
    void SetConstant();
};

}  // namespace canopy
