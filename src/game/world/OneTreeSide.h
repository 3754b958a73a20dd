#pragma once
// On every branch. Branch templates grow to the left of their origin (the point where they meet the
// trunk); a branch that grows to the right is mirrored when it is first enabled. The child "Pos"
// marks the stand point: |its local x| is the distance from the origin, and characters stand at the
// height of the origin (its local y is not used). Both conversions read the absolute value, so they
// give the same answer before and after the mirroring.
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace canopy {

class OneTreeSide : public Behaviour {
public:
    static constexpr const char* kStandPointName = "Pos";

    OneTreeSide() = default;
    OneTreeSide(const OneTreeSide&) = default;

    // The branch grows to the right of its trunk; set by the forest right after the branch is made.
    bool IsRight = false;

    void Start() override;

    // The world point where a character stands on this branch.
    [[nodiscard]] Vector3 GetStandPos() const;
    // The world point of the branch origin whose stand point is `standPos`.
    [[nodiscard]] Vector3 GetPos(Vector3 standPos) const;

private:
    // |local x of "Pos"|; 0 when the branch has no such child.
    [[nodiscard]] float StandDistance() const;
};

}  // namespace canopy
