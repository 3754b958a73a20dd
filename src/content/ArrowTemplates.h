#pragma once
// The arrow. The fire trails it carries for runs of head shots are the skeleton trails of the actor
// templates (ActorTemplates::kTrailFire).
//
// "Prefab/Arrow": ArrowScript on the root; the child "Arrow" carries the sprite (pointing along +x,
// pivot at its middle, so mirroring it turns it around in place); the child "Collider" carries the
// trigger box, centred on the root so it covers the arrow whichever way it faces, with a kinematic
// body so the physics tracks it as it moves.
#include <string_view>

namespace canopy {

class ArrowTemplates {
public:
    static constexpr std::string_view kArrow = "Prefab/Arrow";

    // The arrow's pull toward the ground, world units per second squared. Tuned with the levels'
    // "power" (a full draw launches at 2 x power, 14.6 to 15.2 units per second): the farthest
    // layouts stay in reach while the arc still bends visibly.
    static constexpr float kGravity = -10.0f;
    // The arrow's trigger box, world units (the sprite is 1.1 long).
    static constexpr float kHitLength = 0.9f;
    static constexpr float kHitThickness = 0.12f;

    static void Register();
};

}  // namespace canopy
