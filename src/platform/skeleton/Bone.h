#pragma once
// A bone of a live armature. Its local pose is the setup pose, plus the playing animations' change,
// plus `offset`, a transform of the caller's laid on top of the animation (the aim turns the chest
// through offset.rotation). After changing `offset`, call InvalidUpdate so the global pose follows
// before the next read.
//
// The global pose is in skeleton space: y up, skeleton units (world units for data loaded at 0.01),
// with the armature's horizontal flip applied, so an object at p with an unrotated, unscaled
// transform has this bone at p + (globalX, globalY).
#include <string>

#include "platform/skeleton/BoneData.h"

namespace canopy {

class Armature;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent, Armature& armature)
        : data_(&data), parent_(parent), armature_(&armature) {}

    [[nodiscard]] const std::string& name() const { return data_->name; }
    [[nodiscard]] const BoneData& data() const { return *data_; }
    // nullptr for a root bone.
    [[nodiscard]] Bone* parent() const { return parent_; }

    // Laid over the animated pose every update; identity by default.
    BoneTransform offset;
    // Marks the bone (and so the armature's pose) for update after `offset` changed.
    void InvalidUpdate();

    // The change the animations applied at the last update (identity when none animates this bone).
    [[nodiscard]] const BoneTransform& animationPose() const { return animation_; }
    // Setup + animation + offset, relative to the parent.
    [[nodiscard]] BoneTransform localPose() const { return data_->setup.Plus(animation_).Plus(offset); }

    // Skeleton-space transform of the bone (brought up to date first).
    [[nodiscard]] const Affine2D& globalTransformMatrix() const;
    [[nodiscard]] float globalX() const { return globalTransformMatrix().tx; }
    [[nodiscard]] float globalY() const { return globalTransformMatrix().ty; }

private:
    friend class Armature;
    friend class AnimationState;

    const BoneData* data_;
    Bone* parent_;
    Armature* armature_;
    BoneTransform animation_;
    Affine2D global_;
};

}  // namespace canopy
