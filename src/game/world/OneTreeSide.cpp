/*
 * Converts between a branch's origin and its stand point, and draws the branch's art from a trunk
 * x that may differ from the origin. DrawFrom stores that x as an offset and, before Start has
 * run, leaves the drawing to Start. Mirroring has to come first, because it negates each child's x
 * and overwrites its scale, which would undo the redrawn art.
 */
#include "game/world/OneTreeSide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace canopy {

void OneTreeSide::Start() {
    started_ = true;
    if (IsRight) {
        Transform& branch = transform();
        for (std::size_t i = 0; i < branch.childCount(); ++i) {
            Transform& child = branch.GetChild(i);
            child.SetLocalScale({-1, 1, 1});
            Vector3 p = child.localPosition();
            p.x = -p.x;
            child.SetLocalPosition(p);
        }
    }
    if (redrawn_) {
        ApplyDrawing();
    }
}

void OneTreeSide::DrawFrom(float rootX) {
    rootOffset_ = rootX - transform().position().x;
    redrawn_ = true;
    if (started_) {
        ApplyDrawing();
    }
}

float OneTreeSide::DrawnRoot() const {
    return transform().position().x + (redrawn_ ? rootOffset_ : 0.0f);
}

void OneTreeSide::ApplyDrawing() {
    Transform* art = transform().Find(kArtName);
    const float d = StandDistance();
    // Without a stand distance there is nothing to divide by below, so the art keeps its place and
    // scale.
    if (art == nullptr || d <= 0) {
        return;
    }
    // The template's art grows to the left of its root at scale 1, the stand point d along it.
    const float toStand = GetStandPos().x - DrawnRoot();
    Vector3 p = art->localPosition();
    p.x = rootOffset_;
    art->SetLocalPosition(p);
    const Vector3 scale = art->localScale();
    // With d = 3 on a right-growing branch and the root drawn 1 right of the origin, toStand is 2
    // and the stretch 2/3.
    const float stretch = std::clamp(std::fabs(toStand) / d, kLeastStretch, kMostStretch);
    art->SetLocalScale({toStand > 0 ? -stretch : stretch, scale.y, scale.z});
}

float OneTreeSide::StandDistance() const {
    const Transform* pos = transform().Find(kStandPointName);
    return pos != nullptr ? std::fabs(pos->localPosition().x) : 0.0f;
}

Vector3 OneTreeSide::GetStandPos() const {
    const float d = StandDistance();
    const Vector3 origin = transform().position();
    return {IsRight ? origin.x + d : origin.x - d, origin.y, 0};
}

Vector3 OneTreeSide::GetPos(Vector3 standPos) const {
    const float d = StandDistance();
    return {IsRight ? standPos.x - d : standPos.x + d, standPos.y, 0};
}

}  // namespace canopy
