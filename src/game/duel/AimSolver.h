#pragma once
// The shot that reaches a point, worked out from the arrow's own flight rule. An arrow launched at
// speed s and elevation e (radians above the horizontal, toward the side it flies) moves in fixed
// steps of length dt; after n steps it has moved
//
//   x: s cos(e) n dt          y: s sin(e) n dt + g dt^2 n(n+1)/2
//
// which, with t = n dt, is the plain parabola with its vertical speed raised by g dt / 2. The solver
// picks the lower of the arcs through the target (the flatter, quicker shot); when the target is out
// of reach it gives the elevation that comes closest from below.
namespace canopy {

struct AimSolution {
    float elevation = 0;  // radians above the horizontal, within +-maxElevation
    bool reachable = false;
};

class AimSolver {
public:
    // `dx` the horizontal distance to the target (>= 0, along the flight), `dy` its height above the
    // start, `speed` world units per second, `gravity` per second squared (negative pulls down).
    [[nodiscard]] static AimSolution Solve(float dx, float dy, float speed, float gravity, float step,
                                           float maxElevation);
    // Height of the flight above the start when it has covered `dx` horizontally.
    [[nodiscard]] static float HeightAt(float dx, float elevation, float speed, float gravity, float step);
};

}  // namespace canopy
