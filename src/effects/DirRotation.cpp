/*
 * Maps the four directions onto fixed tables: one gives the clockwise neighbour, the others angles
 * in degrees. GetRotation adds the offset of the picture's own facing to the angle of the wanted
 * direction.
 */
#include "effects/DirRotation.h"

namespace canopy {

Dir4 DirRotation::GetNextDir(Dir4 dir) {
    switch (dir) {
        case Dir4::up:
            return Dir4::right;
        case Dir4::right:
            return Dir4::down;
        case Dir4::down:
            return Dir4::left;
        case Dir4::left:
            return Dir4::up;
    }
    return dir;
}

float DirRotation::GetRotationOffsetFromUP(Dir4 dir) {
    switch (dir) {
        case Dir4::down:
            return -180;
        case Dir4::left:
            return -90;
        case Dir4::right:
            return -270;
        case Dir4::up:
            return 0;
    }
    return 0;
}

float DirRotation::GetRotation(Dir4 dir, Dir4 startZeroDir) {
    float base = 0;
    switch (dir) {
        case Dir4::up:
            base = 0;
            break;
        case Dir4::down:
            base = 180;
            break;
        case Dir4::left:
            base = 90;
            break;
        case Dir4::right:
            base = 270;
            break;
        default:
            return 0;
    }
    // The sum is not brought into one turn and runs from -270 to 270: left for a picture drawn
    // facing right gives 90 - 270 = -180.
    return base + GetRotationOffsetFromUP(startZeroDir);
}

}  // namespace canopy
