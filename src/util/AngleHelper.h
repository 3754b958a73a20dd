#pragma once
// Angle normalisation in degrees.
namespace canopy {

class AngleHelper {
public:
    // In [0, 360): -30 becomes 330, 720 becomes 0.
    static float LimitAngleIn0_360(float a);
    // In (-180, 180]: 270 becomes -90, 180 stays 180.
    static float LimitAngleInNPI_PI(float a);
    // Degrees to radians (the name is the framework's own).
    static float AngleToRadius(float a);
};

}  // namespace canopy
