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

    // Draws the branch's art (its child "Sprite") from the world x `rootX`, where the forest draws
    // the trunk, rather than from the origin: turned toward the stand point and stretched so that it
    // carries it where the template does, within kLeastStretch to kMostStretch of its length (a stand
    // point nearer the trunk than that lies further along the art's level top than the template's).
    // The origin, the side and the stand point stay as they are.
    void DrawFrom(float rootX);
    static constexpr float kLeastStretch = 0.65f;
    static constexpr float kMostStretch = 2.0f;
    // The world x the art is drawn from.
    [[nodiscard]] float DrawnRoot() const;
    static constexpr const char* kArtName = "Sprite";

private:
    void ApplyDrawing();

    // |local x of "Pos"|; 0 when the branch has no such child.
    [[nodiscard]] float StandDistance() const;

    bool started_ = false;
    bool redrawn_ = false;
    float rootOffset_ = 0;  // the drawn root's x from the origin
};

}  // namespace canopy
