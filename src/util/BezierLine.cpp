/*
 * Evaluates the cubic as a polynomial in t, recomputing its coefficients only when a point has
 * changed since the last evaluation.
 */
#include "util/BezierLine.h"

namespace canopy {

void BezierLine::SetConstant() {
    // Control points of the cubic: the handles are offsets from their end points.
    const Vector3 q0 = p0;
    const Vector3 q1 = p0 + p1;
    const Vector3 q2 = p3 + p2;
    const Vector3 q3 = p3;
    const Vector3 c = (q1 - q0) * 3.0f;
    const Vector3 b = (q2 - q1) * 3.0f - c;
    // Chosen so that the coefficients add up to q3 - q0 and t = 1 lands on p3. With x values 0, 1,
    // 3, 4 for q0 to q3, c = 3, b = 3 and a = -2, so t = 0.5 gives 2.
    const Vector3 a = q3 - q0 - c - b;
    Ax = a.x;
    Ay = a.y;
    Az = a.z;
    Bx = b.x;
    By = b.y;
    Bz = b.z;
    Cx = c.x;
    Cy = c.y;
    Cz = c.z;
}

void BezierLine::CheckConstant() {
    // Copies and coefficients both start at zero, which already fits a curve whose points are all
    // zero.
    if (p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) {
        SetConstant();
        b0 = p0;
        b1 = p1;
        b2 = p2;
        b3 = p3;
    }
}

Vector3 BezierLine::GetPointAtTime(float t) {
    CheckConstant();
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {p0.x + Ax * t3 + Bx * t2 + Cx * t, p0.y + Ay * t3 + By * t2 + Cy * t,
            p0.z + Az * t3 + Bz * t2 + Cz * t};
}

}  // namespace canopy
