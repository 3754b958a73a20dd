/*
 * Builds a live armature from shared data, moves it each update and hands out the events its
 * animations queue. Changes to flip or offsets only set one dirty flag for the whole armature; the
 * next read of a global pose, or the next update, recomposes every bone. Slots may host further
 * armatures, and updates and event delivery recurse into those the slot owns. Links between a slot
 * and its child are raw pointers in both directions, so destruction clears them from either end.
 */
#include "platform/skeleton/Armature.h"

#include "platform/log/Debug.h"

namespace canopy {

void Bone::InvalidUpdate() {
    armature_->poseDirty_ = true;
}

// The reference points into the bone itself, so a later recomposition changes the value behind it.
const Affine2D& Bone::globalTransformMatrix() const {
    armature_->UpdatePose();
    return global_;
}

Armature::Armature(std::shared_ptr<SkeletonData> data, ArmatureData& armature)
    : skeleton_(std::move(data)), data_(&armature), animation_(*this) {
    // Reserving the full count is required: bones hold pointers to their parents in this vector,
    // and a reallocation while filling it would leave them dangling.
    bones_.reserve(data_->bones.size());
    for (const BoneData& b : data_->bones) {
        Bone* parent = b.parent >= 0 ? &bones_[static_cast<std::size_t>(b.parent)] : nullptr;
        bones_.emplace_back(b, parent, *this);
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& s : data_->slots) {
        slots_.push_back(std::make_unique<Slot>(s, bones_[static_cast<std::size_t>(s.bone)], *this));
    }
    for (auto& s : slots_) {
        s->SetDisplayIndex(s->data().defaultDisplay);
    }
    UpdatePose();
}

Armature::~Armature() {
    // The slot may show another armature by now, whose link must stay.
    if (parentSlot_ != nullptr && parentSlot_->child_ == this) {
        parentSlot_->child_ = nullptr;
    }
    // Owned children go with their slots; borrowed ones lose their link to us.
    for (auto& s : slots_) {
        s->DetachChild();
    }
}

std::unique_ptr<Armature> Armature::Clone() const {
    auto copy = std::make_unique<Armature>(skeleton_, *data_);
    copy->flipX_ = flipX_;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        copy->bones_[i].offset = bones_[i].offset;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        copy->slots_[i]->displays_ = slots_[i]->displays_;
        copy->slots_[i]->SetDisplayIndex(slots_[i]->displayIndex_);
        copy->slots_[i]->DisplayChanged();  // the copied list, at an index the copy may have shown already
        copy->slots_[i]->color_ = slots_[i]->color_;
    }
    // The constructor has already composed the pose and cleared the flag, and the offsets above
    // were written without InvalidUpdate, so the pose must be marked by hand.
    copy->poseDirty_ = true;
    return copy;
}

Bone* Armature::GetBone(std::string_view boneName) {
    for (Bone& b : bones_) {
        if (b.name() == boneName) {
            return &b;
        }
    }
    return nullptr;
}

Slot* Armature::GetSlot(std::string_view slotName) const {
    for (const auto& s : slots_) {
        if (s->name() == slotName) {
            return s.get();
        }
    }
    return nullptr;
}

void Armature::SetFlipX(bool flip) {
    if (flip != flipX_) {
        flipX_ = flip;
        poseDirty_ = true;
    }
}

void Armature::Update(float dt) {
    if (disposed_) {
        return;
    }
    animation_.Advance(dt, pending_);
    animation_.Apply();
    UpdatePose();
    for (auto& s : slots_) {
        // An owned child advances only while it is the one shown; a borrowed child is left to
        // whoever owns it.
        if (s->ownedChild_ && s->child_ == s->ownedChild_.get()) {
            s->ownedChild_->Update(dt);
        }
    }
}

void Armature::DispatchEvents() {
    if (dispatching_) {
        return;  // a listener's own update call: the outer loop delivers the rest
    }
    dispatching_ = true;
    std::vector<EventObject> events;
    // Taking the queue out first keeps this loop's list fixed: events queued while listeners run
    // wait in pending_ for a later call.
    events.swap(pending_);
    for (const EventObject& e : events) {
        if (disposed_) {
            break;
        }
        auto it = listeners_.find(e.type);
        if (it != listeners_.end()) {
            it->second.Invoke(e);
        }
    }
    dispatching_ = false;
    for (auto& s : slots_) {
        if (s->ownedChild_ && s->child_ == s->ownedChild_.get()) {
            s->ownedChild_->DispatchEvents();
        }
    }
}

void Armature::UpdatePose() {
    if (!poseDirty_) {
        return;
    }
    poseDirty_ = false;
    // Bones are kept parent first, so one pass composes every global pose.
    Affine2D flip;
    // Only root bones take the mirror, turning (3, 2) into (-3, 2); the others inherit it through
    // their parent, and applying it again would undo it.
    flip.a = -1;
    for (Bone& b : bones_) {
        const Affine2D local = b.localPose().ToMatrix();
        if (b.parent_ != nullptr) {
            b.global_ = b.parent_->global_ * local;
        } else {
            b.global_ = flipX_ ? flip * local : local;
        }
    }
}

bool Armature::AddEventListener(std::string_view type, const ArmatureListener& listener) {
    auto& list = listeners_[std::string(type)];
    if (list.Contains(listener)) {
        return false;
    }
    list.Add(listener);
    return true;
}

bool Armature::RemoveEventListener(std::string_view type, const ArmatureListener& listener) {
    auto it = listeners_.find(type);
    return it != listeners_.end() && it->second.Remove(listener);
}

bool Armature::HasEventListener(std::string_view type, const ArmatureListener& listener) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && it->second.Contains(listener);
}

void Armature::Dispose() {
    disposed_ = true;
    listeners_.clear();
    pending_.clear();
    animation_.Stop();
    if (parentSlot_ != nullptr) {
        parentSlot_->SetChildArmature(nullptr);
    }
}

Affine2D Armature::ToRootSpace() const {
    Affine2D m;
    // Each step puts the host slot's transform on the left: for an armature in slot A, whose
    // armature sits in slot B of the root, the result is B * A.
    for (const Armature* a = this; a->parentSlot_ != nullptr; a = &a->parentSlot_->armature()) {
        m = a->parentSlot_->globalTransformMatrix() * m;
    }
    return m;
}

}  // namespace canopy
