#pragma once
// A live armature built from ArmatureData: bones, slots, the animation state and event listeners.
// The data stays shared with every other armature of the same skeleton data (kept alive by this
// armature even when the factory drops it).
//
// One update (AdvanceTime, or Update then DispatchEvents): the animation clocks move and queue
// their events, the blended pose is written, offsets are laid on top, global poses are composed
// parent first, child armatures owned by slots advance; only then are the queued events handed to
// the listeners, so a listener may play, fade or stop animations freely. A listener must not
// delete the armature; it may Dispose it, which stops the delivery of the rest.
//
// Horizontal flip mirrors the global poses about the armature's origin (x -> -x).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/ArmatureData.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/EventObject.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Slot.h"

namespace canopy {

using ArmatureListener = Callback<const EventObject&>;

class Armature {
public:
    // `armature` must belong to `data`.
    Armature(std::shared_ptr<SkeletonData> data, ArmatureData& armature);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    // A new armature of the same data showing the same displays, flip and offsets; its animation
    // starts empty.
    [[nodiscard]] std::unique_ptr<Armature> Clone() const;

    [[nodiscard]] const std::string& name() const { return data_->name; }
    // The data; its animations' default play counts may be changed through it (seen by every
    // armature of the same skeleton data).
    [[nodiscard]] ArmatureData& data() const { return *data_; }
    [[nodiscard]] const std::shared_ptr<SkeletonData>& skeletonData() const { return skeleton_; }

    [[nodiscard]] std::vector<Bone>& bones() { return bones_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Slot>>& slots() const { return slots_; }
    // nullptr when absent.
    [[nodiscard]] Bone* GetBone(std::string_view boneName);
    [[nodiscard]] Slot* GetSlot(std::string_view slotName) const;

    [[nodiscard]] bool flipX() const { return flipX_; }
    void SetFlipX(bool flip);

    [[nodiscard]] AnimationState& animation() { return animation_; }
    // The animation names in data order.
    [[nodiscard]] std::vector<std::string> animationNames() const { return data_->animationNames(); }

    void AdvanceTime(float dt) {
        Update(dt);
        DispatchEvents();
    }
    void Update(float dt);
    void DispatchEvents();
    // Recomposes global poses now if anything changed since the last composition.
    void UpdatePose();

    // Adds `listener` for events of `type` ("complete", "frameEvent"); one that is already
    // subscribed to that type is not added again. True when added.
    bool AddEventListener(std::string_view type, const ArmatureListener& listener);
    // True when it was subscribed.
    bool RemoveEventListener(std::string_view type, const ArmatureListener& listener);
    [[nodiscard]] bool HasEventListener(std::string_view type, const ArmatureListener& listener) const;

    // Ends the armature's life: listeners dropped, queued events discarded, no further updates, out
    // of its parent slot. The object itself is freed by its owner.
    void Dispose();
    [[nodiscard]] bool disposed() const { return disposed_; }

    // The slot this armature is shown in, or nullptr.
    [[nodiscard]] Slot* parentSlot() const { return parentSlot_; }
    // Skeleton space of this armature to its root armature's skeleton space (identity at the root).
    [[nodiscard]] Affine2D ToRootSpace() const;

private:
    friend class AnimationState;
    friend class Bone;
    friend class Slot;

    std::shared_ptr<SkeletonData> skeleton_;
    ArmatureData* data_;
    std::vector<Bone> bones_;  // never resized after construction: bones point at their parents
    std::vector<std::unique_ptr<Slot>> slots_;
    AnimationState animation_;
    std::map<std::string, MulticastDelegate<const EventObject&>, std::less<>> listeners_;
    std::vector<EventObject> pending_;
    Slot* parentSlot_ = nullptr;
    bool flipX_ = false;
    bool poseDirty_ = true;
    bool disposed_ = false;
    bool dispatching_ = false;
};

}  // namespace canopy
