#pragma once
// Angles of 2D directions and turning them. Angles in degrees, counter-clockwise positive about z;
// "zero" is the up direction (0, 1).
#include "platform/core/Vector2.h"

namespace canopy {

class GameObject;

class RotationHelper {
public:
    // The angle of `Dir` measured from up, in [0, 360). Counter-clockwise by default (left is 90,
    // right 270); `IsClockRound` measures clockwise instead. A zero direction gives 0.
    static float getDegreeFromZero(Vector2 Dir, bool IsClockRound = false);
    // The counter-clockwise angle from `StartDir` to `EndDir` (may be negative or beyond 180).
    static float getFaceToRotation(Vector2 StartDir, Vector2 EndDir);
    static float Deg2Rad(float degrees) { return degrees * 0.017453292f; }
    static float Rad2Deg(float radians) { return radians * 57.29578f; }
    // Sets the object's local rotation to (0, 0, tAngel); nothing for no object.
    static void SetRotation(GameObject* obj, float tAngel);
    // `StartDir` turned counter-clockwise by `tAngel` degrees.
    static Vector2 RotateVec2(Vector2 StartDir, float tAngel);
    // The same turn the short way round: 270 becomes -90, -190 becomes 170; +-180 stay.
    static float getNearRotation(float RotationDegree);
};

}  // namespace canopy
