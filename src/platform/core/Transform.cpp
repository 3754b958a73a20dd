/*
 * Keeps position, rotation and scale relative to the parent and derives the world values from
 * them. The world matrix is cached and rebuilt only when version counters show that this transform
 * or its parent's matrix has changed. Rotation acts about z alone, and z positions are only
 * offset. World angles and scales are instead gathered by walking up the parents. Code that writes
 * the local fields must call Touch afterwards, as the setters here do.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"

namespace canopy {

Affine2D Affine2D::TRS(Vector3 t, float rotationZDeg, Vector3 s) {
    const float r = rotationZDeg * Mathf::Deg2Rad;
    // An unrotated map (most particles, most placements) needs no sine: cos 0 is 1, and sin of a
    // zero is that zero, sign and all.
    const float cs = r == 0 ? 1.0f : std::cos(r);
    const float sn = r == 0 ? r : std::sin(r);
    // Scale comes first, then rotation, then the offset; (a, b) is the image of the x axis and (c,
    // d) that of the y axis. With 90 degrees and scale (2, 3), (1, 0) maps to (0, 2) and (0, 1) to
    // (-3, 0), before the offset. The z scale is not used.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
}

Affine2D Affine2D::Inverse() const {
    // For a map made by TRS this is scale x times scale y, so 0.0000005 on both axes (2.5e-13)
    // already counts as collapsed.
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A collapsed scale has no inverse; keep positions finite rather than produce NaN.
        return {1, 0, 0, 1, -tx, -ty, -tz};
    }
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    // The offset must be undone before the scale and rotation, so it is passed through the
    // inverted matrix. With scale 2 and offset 10 the inverse is 0.5 and -5, which takes 14 back
    // to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
}

Affine2D Transform::LocalMatrix() const {
    const float z = localEuler_.z;
    // Sine and cosine are kept for the last angle, so moving or scaling does not compute them
    // again.
    if (z != sinCosAngle_) {
        const float r = z * Mathf::Deg2Rad;
        cos_ = std::cos(r);
        sin_ = std::sin(r);
        sinCosAngle_ = z;
    }
    const Vector3 s = localScale_;
    const Vector3 t = localPosition_;
    return {cos_ * s.x, sin_ * s.x, -sin_ * s.y, cos_ * s.y, t.x, t.y, t.z};
}

// Takes over only the local values. The cached world matrix and its counters are left out, because
// the copy may end up under another parent.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      hasParent_(other.hasParent_),
      localEuler_(other.localEuler_),
      localScale_(other.localScale_) {}

const Affine2D& Transform::CheckWorld() const {
    // However many changes came before this read, they raise the epoch once. A transform already
    // checked in the current epoch returns its matrix without visiting its parents.
    if (changedSinceEpoch_) {
        changedSinceEpoch_ = false;
        ++changeEpoch_;
    }
    if (worldEpoch_ == changeEpoch_) {
        return world_;
    }
    worldEpoch_ = changeEpoch_;
    const GameObject* p = gameObject().parent();
    if (p == nullptr) {
        if (worldFromLocal_ != localVersion_) {
            world_ = LocalMatrix();
            worldFromLocal_ = localVersion_;
            ++worldStamp_;
        }
        return world_;
    }
    const Transform& up = p->transform();
    // Must come before the stamp comparison, because bringing the parent up to date may raise its
    // stamp.
    const Affine2D& parentWorld = up.World();
    // If the parent's stamp went from 4 to 5 while this transform was built from 4, it is rebuilt
    // and raises its own stamp, so its children notice in turn. Otherwise the cached matrix stays.
    if (worldFromLocal_ != localVersion_ || worldFromParent_ != up.worldStamp_) {
        world_ = parentWorld * LocalMatrix();
        worldFromLocal_ = localVersion_;
        worldFromParent_ = up.worldStamp_;
        ++worldStamp_;
    }
    return world_;
}

Vector3 Transform::WorldPositionSlow() const {
    // The parent is used unchecked, here and in SetWorldPositionSlow, so both are only for
    // transforms that have one.
    return gameObject().parent()->transform().World().Apply(localPosition_);
}

void Transform::SetWorldPositionSlow(Vector3 world) {
    localPosition_ = gameObject().parent()->transform().World().Inverse().Apply(world);
    Touch();
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler_;
    for (const GameObject* p = gameObject().parent(); p != nullptr; p = p->parent()) {
        // Only z is summed over the parents; x and y stay local. The sum is not wrapped: 200 under
        // 200 gives 400.
        e.z += p->transform().localEuler_.z;
    }
    return e;
}

void Transform::SetEulerAngles(Vector3 world) {
    float parentZ = 0;
    for (const GameObject* p = gameObject().parent(); p != nullptr; p = p->parent()) {
        parentZ += p->transform().localEuler_.z;
    }
    // With parents at 30 and 15, a world angle of 100 is stored as 55.
    localEuler_ = {world.x, world.y, world.z - parentZ};
    Touch();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const GameObject* p = gameObject().parent(); p != nullptr; p = p->parent()) {
        const Vector3 ps = p->transform().localScale_;
        // A plain product per axis that ignores rotation, so under a rotated, unevenly scaled
        // parent it can differ from what the world matrix does.
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Transform* Transform::parent() const {
    const GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const {
    return gameObject().children().size();
}

Transform& Transform::GetChild(std::size_t index) const {
    const auto& children = gameObject().children();
    if (index >= children.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " of '" + gameObject().name +
                                "' with " + std::to_string(children.size()) + " children");
    }
    return children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject().children()) {
            // The first child of that name is taken for good: if its subtree lacks the rest of the
            // path, a later sibling of the same name is not tried.
            if (child->name == part) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        // A trailing slash leaves an empty path, so "A/" finds the same child as "A".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() const {
    return gameObject().root().transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the object itself, so a transform counts as its own child; SetParent relies on
    // this to refuse parenting an object to itself.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (o == &ancestor.gameObject()) {
            return true;
        }
    }
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    if (self.parent() != nullptr) {
        const auto& siblings = self.parent()->children();
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == &self) {
                return i;
            }
        }
    } else if (self.scene() != nullptr) {
        const auto roots = self.scene()->GetRootGameObjects();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (roots[i] == &self) {
                return i;
            }
        }
    }
    // Also the answer for an object with neither parent nor scene.
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    GameObject& self = gameObject();
    if (GameObject* parent = self.parent()) {
        parent->MoveChild(self, index);
    } else if (Scene* scene = self.scene()) {
        scene->MoveRoot(self, index);
    }
}

void Transform::SetAsLastSibling() {
    // The largest index there is; for a root, MoveRoot cuts it down to the last place.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    // Covers a root that stays a root, too; its place among the siblings is kept.
    if (target == self.parent()) {
        return;
    }
    if (target != nullptr && newParent->IsChildOf(*this)) {
        throw std::logic_error("cannot parent '" + self.name + "' under its own descendant '" + target->name +
                               "'");
    }
    // Read while the old parent is still linked; afterwards the same calls would go through the
    // new one.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    // Ownership out of the old place, into the new one.
    Scene* oldScene = self.scene();
    std::unique_ptr<GameObject> owned =
        self.parent() != nullptr ? self.parent()->ReleaseChild(self) : oldScene->ReleaseRoot(self);
    // Without a new parent the object stays in its scene and becomes the last root.
    Scene* newScene = target ? target->scene() : oldScene;
    if (target != nullptr) {
        target->AdoptChild(std::move(owned));
    } else {
        // InsertRoot rather than AdoptRoot, because activation is settled below, once the
        // transform has its final values.
        newScene->InsertRoot(std::move(owned), newScene->rootCount());
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        // World scale 6 under a parent scale of 2 becomes local 3; on an axis where the parent's
        // scale is nearly zero the world value is kept undivided.
        const Vector3 parentScale = target ? target->transform().lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        Touch();
    }

    const bool nowActive = self.activeSelf() && (target ? target->activeInHierarchy() : newScene->isLive());
    // Moving between two active places, or two inactive ones, triggers no lifecycle calls.
    if (wasActive != nowActive) {
        detail::LifecycleDispatcher& lifecycle = Engine::Current().lifecycle();
        if (nowActive) {
            lifecycle.Activate(self);
        } else {
            lifecycle.Deactivate(self);
        }
    }
}

}  // namespace canopy
