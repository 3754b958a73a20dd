/*
 * Holds what one slot of an armature shows: its own list of displays, the index of the current one
 * and an optional child armature. Changing the index or the shown display goes through
 * DisplayChanged, which renews the stamp and cached matrix, and RefreshChild, which builds or
 * drops the child. A child is either owned, built here for an armature display, or borrowed
 * through SetChildArmature; child_ points at it in both cases, ownedChild_ only in the first.
 */
#include "platform/skeleton/Slot.h"

#include <atomic>

#include "platform/log/Debug.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {
namespace {
// Display stamps of every slot come from one count, so a stamp names one slot's one display state.
// process-lifetime: only equality of stamps matters, never their values
std::atomic<std::uint64_t> nextDisplayStamp{1};
}  // namespace

// The displays are copied, so ReplaceDisplay changes this slot and not the shared data. Data, bone
// and armature are kept as pointers and must outlive the slot.
Slot::Slot(const SlotData& data, Bone& bone, Armature& armature)
    : data_(&data), bone_(&bone), armature_(&armature), displays_(data.displays), color_(data.color) {
    DisplayChanged();
}

void Slot::DisplayChanged() {
    // Relaxed order is enough: the stamp only has to be unique and guards no other memory.
    displayStamp_ = nextDisplayStamp.fetch_add(1, std::memory_order_relaxed);
    const DisplayData* d = display();
    displayMatrix_ = d != nullptr ? d->transform.ToMatrix() : Affine2D{};
}

Slot::~Slot() {
    DetachChild();
}

void Slot::DetachChild() {
    // Only a borrowed child needs its back pointer cleared, as it lives on; an owned one is
    // destroyed below.
    if (child_ != nullptr && child_ != ownedChild_.get() && child_->parentSlot_ == this) {
        child_->parentSlot_ = nullptr;
    }
    child_ = nullptr;
    ownedChild_.reset();
}

const DisplayData* Slot::display() const {
    if (displayIndex_ < 0 || displayIndex_ >= static_cast<int>(displays_.size())) {
        return nullptr;
    }
    return &displays_[static_cast<std::size_t>(displayIndex_)];
}

void Slot::SetDisplayIndex(int index) {
    // All out-of-range values become -1 before the comparison, so hiding a hidden slot does
    // nothing.
    if (index < 0 || index >= static_cast<int>(displays_.size())) {
        index = -1;
    }
    if (index == displayIndex_) {
        return;
    }
    displayIndex_ = index;
    DisplayChanged();
    RefreshChild();
}

void Slot::ReplaceDisplay(const DisplayData& display, int index) {
    if (index < 0) {
        index = displayIndex_ >= 0 ? displayIndex_ : 0;
    }
    // Gaps are filled with displays that show nothing: with two displays, index 4 grows the list
    // to five and leaves 2 and 3 empty.
    if (index >= static_cast<int>(displays_.size())) {
        DisplayData empty;
        empty.type = DisplayType::None;
        displays_.resize(static_cast<std::size_t>(index) + 1, empty);
    }
    displays_[static_cast<std::size_t>(index)] = display;
    if (displayIndex_ < 0) {
        displayIndex_ = index;
    }
    // The shown display changed under the same index, so the child goes, borrowed or owned, and
    // RefreshChild starts afresh.
    if (index == displayIndex_) {
        ownedChild_.reset();
        if (child_ != nullptr && child_->parentSlot_ == this) {
            child_->parentSlot_ = nullptr;
        }
        child_ = nullptr;
        RefreshChild();
    }
    DisplayChanged();
}

void Slot::RefreshChild() {
    // An armature display builds its armature when it comes into view; any other display removes
    // an owned child. A borrowed child stays until its owner takes it away.
    const DisplayData* d = display();
    if (d == nullptr || d->type != DisplayType::Armature) {
        if (ownedChild_) {
            if (child_ == ownedChild_.get()) {
                child_ = nullptr;
            }
            ownedChild_.reset();
        }
        return;
    }
    if (child_ != nullptr) {
        return;
    }
    std::unique_ptr<Armature> built;
    const auto& own = armature_->skeletonData();
    // The armature's own data is used directly, so this works even when the factory does not have
    // it cached.
    if (d->dataName.empty() || d->dataName == own->name) {
        if (ArmatureData* a = own->GetArmature(d->path)) {
            built = std::make_unique<Armature>(own, *a);
        }
    } else {
        built = SkeletonFactory::Shared().BuildArmature(d->path, d->dataName);
    }
    if (!built) {
        Debug::LogWarning("slot \"" + name() + "\": no armature \"" + d->path + "\" for display \"" +
                          d->name + "\"");
        return;
    }
    built->parentSlot_ = this;
    child_ = built.get();
    ownedChild_ = std::move(built);
}

void Slot::SetChildArmature(Armature* child) {
    if (child == child_) {
        return;
    }
    if (child_ != nullptr && child_->parentSlot_ == this) {
        child_->parentSlot_ = nullptr;
    }
    if (child_ == ownedChild_.get()) {
        ownedChild_.reset();
    }
    child_ = child;
    if (child != nullptr) {
        if (child->parentSlot_ != nullptr && child->parentSlot_ != this) {
            child->parentSlot_->child_ = nullptr;
        }
        child->parentSlot_ = this;
    }
}

Affine2D Slot::globalTransformMatrix() const {
    const Affine2D& bone = bone_->globalTransformMatrix();
    const DisplayData* d = display();
    // The display's offset is applied within the bone's space; with nothing shown the bone's
    // matrix stands alone.
    return d != nullptr ? bone * displayMatrix_ : bone;
}

}  // namespace canopy
