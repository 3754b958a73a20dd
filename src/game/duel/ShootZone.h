#pragma once
// What the three hit zones share: the arrow behind a collider that entered a zone. The arrow's
// trigger collider sits on a direct child of the arrow's root, so the ArrowScript is looked up on
// the collider's parent; anything else entering a zone is not an arrow and is ignored.
namespace canopy {

class ArrowScript;
class Collider2D;

class ShootZone {
public:
    [[nodiscard]] static ArrowScript* ArrowOf(const Collider2D& entering);
};

}  // namespace canopy
