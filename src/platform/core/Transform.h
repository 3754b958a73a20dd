#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy (the
// children themselves are owned by the game object). Rotation is Euler angles in degrees; the 2D
// scene composes z only, x and y are kept as set.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace canopy {

// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) with a z offset.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    [[nodiscard]] Vector3 Apply(Vector3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
    }
    [[nodiscard]] Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z}; }
    [[nodiscard]] Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
    }
    [[nodiscard]] Affine2D Inverse() const;
    static Affine2D TRS(Vector3 t, float rotationZDeg, Vector3 s);
};

class Transform final : public Component {
public:
    Transform() = default;
    // A copy keeps the local values; its world map is worked out afresh under its own parent.
    Transform(const Transform& other);

    // Local values, relative to the parent.
    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        Touch();
    }
    [[nodiscard]] Quaternion localRotation() const { return Quaternion::Euler(localEuler_); }
    void SetLocalRotation(Quaternion q) { SetLocalEulerAngles(q.eulerAngles()); }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    // World values. For a root object they are the local ones, without a walk up the hierarchy.
    [[nodiscard]] Vector3 position() const { return hasParent_ ? WorldPositionSlow() : localPosition_; }
    void SetPosition(Vector3 world) {
        if (hasParent_) {
            SetWorldPositionSlow(world);
        } else {
            localPosition_ = world;
            Touch();
        }
    }
    // World Euler angles: the parents' z rotations added to this one's.
    [[nodiscard]] Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    [[nodiscard]] Quaternion rotation() const { return Quaternion::Euler(eulerAngles()); }
    void SetRotation(Quaternion q) { SetEulerAngles(q.eulerAngles()); }
    // Product of the scales up the chain (exact without rotation between non-uniform scales).
    [[nodiscard]] Vector3 lossyScale() const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDelta) {
        localEuler_ += eulerDelta;
        Touch();
    }

    // Kept between calls and worked out again only when this transform, an ancestor or the chain of
    // parents has changed since.
    [[nodiscard]] Affine2D localToWorldMatrix() const { return World(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().Apply(local); }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const {
        return localToWorldMatrix().Inverse().Apply(world);
    }
    // Moves on each time the world map is worked out afresh (this transform, an ancestor or the
    // chain of parents changed): while it stays the same, so does localToWorldMatrix(). For what is
    // kept from a world map, like a renderer's finished vertices. Stamps of different transforms
    // are not comparable.
    [[nodiscard]] std::uint64_t worldStamp() const {
        (void)World();
        return worldStamp_;
    }

    // Hierarchy.
    [[nodiscard]] Transform* parent() const;
    // parent() != nullptr, without reaching the game object: world and local values are the same
    // exactly when this is false.
    [[nodiscard]] bool hasParent() const { return hasParent_; }
    // Moves the object under `parent` (nullptr: to the scene root). With `worldPositionStays` the world
    // position, rotation and scale are kept by adjusting the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t childCount() const;
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    // A direct child by name, or a path of names below this transform ("a/b/c"); inactive ones
    // included. nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] Transform& root() const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // For GameObject, which calls it on every change of parent so the root fast path stays true.
    void NoteParentLink(bool hasParent) {
        hasParent_ = hasParent;
        Touch();
    }

private:
    [[nodiscard]] Vector3 WorldPositionSlow() const;
    void SetWorldPositionSlow(Vector3 world);

    // The local map; the cosine and sine of the last angle are kept, since most angles hold still.
    [[nodiscard]] Affine2D LocalMatrix() const;

    // Every change of the local values or of the parent link bumps localVersion_. The world map is
    // valid while localVersion_ and the parent's worldStamp_ are those it was made from; worldStamp_
    // moves on each time the map is made again, which tells the children.
    // changeEpoch_ moves on with any change to any transform: a map checked at the current epoch is
    // used as it stands, so a frame's drawing, where nothing moves, checks each chain once. A change
    // only raises changedSinceEpoch_ (a plain store, so thousands of writes in a row do not wait on
    // each other); the next read of a map moves the epoch on.
    void Touch() {
        ++localVersion_;
        changedSinceEpoch_ = true;
    }
    // A map already checked at the current epoch (most reads while a frame draws) is answered here;
    // the rest takes the out-of-line walk.
    [[nodiscard]] const Affine2D& World() const {
        if (!changedSinceEpoch_ && worldEpoch_ == changeEpoch_) {
            return world_;
        }
        return CheckWorld();
    }
    [[nodiscard]] const Affine2D& CheckWorld() const;

    // What a position write touches sits together at the front, in as few cache lines as the
    // allocation allows.
    Vector3 localPosition_;
    bool hasParent_ = false;
    std::uint64_t localVersion_ = 1;
    mutable std::uint64_t worldFromLocal_ = 0;
    mutable std::uint64_t worldFromParent_ = 0;
    mutable std::uint64_t worldStamp_ = 0;
    mutable std::uint64_t worldEpoch_ = 0;
    // The epoch only grows, so a transform's cached stamps stay sound across engines.
    static inline std::uint64_t changeEpoch_ = 1;   // process-lifetime: see above
    static inline bool changedSinceEpoch_ = false;  // process-lifetime: goes with the epoch
    mutable Affine2D world_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::one();
    mutable float sinCosAngle_ = 0;  // the z angle the two below belong to
    mutable float cos_ = 1;
    mutable float sin_ = 0;
};

}  // namespace canopy
