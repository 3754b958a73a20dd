/*
 * Keeps the list of tracks playing on one armature, moves their clocks and fades, and blends their
 * sampled poses into the armature's bones and slots. Play and FadeIn add tracks through Start and
 * keep the list in layer order, which Apply depends on when it walks the list one layer at a time.
 * Advance moves track state, drops faded-out tracks and queues events; Apply then reads the
 * resulting times and weights, so a frame runs Advance first. Apply writes local transforms only
 * and leaves the global matrices to the armature.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/skeleton/Armature.h"

namespace canopy {

// Appends a track without touching the others or sorting, so layer order is up to the caller: Play
// has emptied the list and FadeIn sorts afterwards. The returned pointer is owned by tracks_ and
// survives that sort, which moves the unique_ptrs and not the tracks.
AnimationTrack* AnimationState::Start(std::string_view name, float fadeInTime, int playTimes, int layer,
                                      std::string_view group) {
    AnimationData* data = armature_->data().GetAnimation(name);
    if (data == nullptr) {
        Debug::LogWarning("armature \"" + armature_->name() + "\" has no animation \"" + std::string(name) +
                          "\"");
        return nullptr;
    }
    // The default count is read at the moment of playing, so a changed default applies to the
    // next play on every armature of that data.
    const int times = playTimes < 0 ? data->playTimes : playTimes;
    tracks_.push_back(std::make_unique<AnimationTrack>(*data, times, layer, std::string(group), fadeInTime));
    // Set only once a track exists, so a failed lookup leaves the previous name in place.
    lastName_ = std::string(name);
    return tracks_.back().get();
}

AnimationTrack* AnimationState::Play(std::string_view name, int playTimes) {
    // Checked before the list is cleared, so an unknown name leaves the current animation playing.
    if (armature_->data().GetAnimation(name) == nullptr) {
        Debug::LogWarning("armature \"" + armature_->name() + "\" has no animation \"" + std::string(name) +
                          "\"");
        return nullptr;
    }
    // Destroys every track, fading ones included, without queueing a complete event for them.
    tracks_.clear();
    return Start(name, 0, playTimes, 0, {});
}

AnimationTrack* AnimationState::FadeIn(std::string_view name, float fadeInTime, int playTimes, int layer,
                                       std::string_view group, AnimationFadeOutMode mode) {
    if (armature_->data().GetAnimation(name) == nullptr) {
        Debug::LogWarning("armature \"" + armature_->name() + "\" has no animation \"" + std::string(name) +
                          "\"");
        return nullptr;
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        AnimationTrack& t = **it;
        const bool sameLayer = t.layer_ == layer;
        const bool sameGroup = t.group_ == group;
        bool fade = false;
        switch (mode) {
            case AnimationFadeOutMode::None:
                fade = false;
                break;
            case AnimationFadeOutMode::SameLayer:
                fade = sameLayer;
                break;
            case AnimationFadeOutMode::SameGroup:
                fade = sameGroup;
                break;
            case AnimationFadeOutMode::SameLayerAndGroup:
                fade = sameLayer && sameGroup;
                break;
            case AnimationFadeOutMode::All:
                fade = true;
                break;
        }
        // With no fade time the selected tracks go at once, including those already fading out,
        // and pointers to them end here.
        if (fade && fadeInTime <= 0) {
            it = tracks_.erase(it);
            continue;
        }
        // A track already on its way out keeps its own schedule; restarting it would stretch its
        // fade. Others fall from their present weight: one caught at 0.5 while fading in goes down
        // from 0.5, so the pose does not jump.
        if (fade && !t.fadingOut_) {
            t.fadingOut_ = true;
            // Advance tests fadingIn_ first, so leaving it set would make the weight rise again.
            t.fadingIn_ = false;
            t.fadeFrom_ = t.weight_;
            t.fadeTotal_ = fadeInTime;
            t.fadeTime_ = 0;
        }
        ++it;
    }
    AnimationTrack* track = Start(name, fadeInTime, playTimes, layer, group);
    // Keep tracks ordered by layer (stable), so Apply lays higher layers over lower ones.
    std::stable_sort(tracks_.begin(), tracks_.end(),
                     [](const auto& a, const auto& b) { return a->layer_ < b->layer_; });
    return track;
}

// Sets a flag that Advance checks after its fade step: the clock halts and no events are queued,
// but a fade in progress still moves the weight. The flag is not cleared again, so playing on
// takes a new track.
void AnimationState::Stop() {
    for (auto& t : tracks_) {
        t->stopped_ = true;
    }
}

void AnimationState::Stop(std::string_view name) {
    for (auto& t : tracks_) {
        if (t->name() == name) {
            t->stopped_ = true;
        }
    }
}

bool AnimationState::isPlaying() const {
    return std::any_of(tracks_.begin(), tracks_.end(), [](const auto& t) { return t->isPlaying(); });
}

// The empty check is needed because all_of is true for an empty list. An endless track never
// completes and keeps the result false while it is in the list.
bool AnimationState::isCompleted() const {
    return !tracks_.empty() &&
           std::all_of(tracks_.begin(), tracks_.end(), [](const auto& t) { return t->isCompleted(); });
}

// Searches backwards through the layer order, so a match on a higher layer is found before one on
// a lower layer; within a layer the most recently started comes first.
AnimationTrack* AnimationState::GetTrack(std::string_view name) const {
    for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
        if ((*it)->name() == name) {
            return it->get();
        }
    }
    return nullptr;
}

// Queues the frame events between two clock readings, both counted over all repetitions. The end
// is left out so that an event on the boundary between two updates is not queued by both;
// `includeEnd` takes it in on the final update, which has no successor.
void AnimationState::QueueFrameEvents(const AnimationTrack& t, double from, double to, bool includeEnd,
                                      Armature* armature, std::vector<EventObject>& events) {
    const auto& list = t.data().events;
    if (list.empty()) {
        return;
    }
    const double d = t.data().duration;
    if (d <= 0) {
        // A zero-length animation has one instant per repetition.
        if (from <= 0 && (to > 0 || includeEnd)) {
            for (const auto& e : list) {
                events.push_back({EventObject::kFrameEvent, e.name, t.name(), armature});
            }
        }
        return;
    }
    // Every repetition the interval [from, to) touches, earliest first.
    const auto firstPass = static_cast<long long>(std::floor(from / d));
    // With a duration of 1, an event at 0.25 and an interval from 0.75 to 1.5, the passes are 0
    // and 1. The event falls at 0.25 and 1.25, and only the second is queued.
    const auto lastPass = static_cast<long long>(std::floor(to / d));
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        // Relies on the list being sorted by time: with passes outside and events inside, the
        // queue comes out in time order.
        for (const auto& e : list) {
            const double at = static_cast<double>(pass) * d + e.time;
            if (at >= from && (at < to || (includeEnd && at <= to))) {
                events.push_back({EventObject::kFrameEvent, e.name, t.name(), armature});
            }
        }
    }
}

void AnimationState::Advance(float dt, std::vector<EventObject>& events) {
    for (auto& ptr : tracks_) {
        AnimationTrack& t = *ptr;
        if (t.fadingIn_ || t.fadingOut_) {
            t.fadeTime_ += dt;
            // Half way through a fade of 0.5 s, f is 0.25 / 0.5 = 0.5: a track fading in has
            // weight 0.5, and one fading out from 0.5 has 0.5 * (1 - 0.5) = 0.25.
            const float f = t.fadeTotal_ > 0 ? std::min(1.0f, t.fadeTime_ / t.fadeTotal_) : 1.0f;
            if (t.fadingIn_) {
                t.weight_ = f;
                t.fadingIn_ = f < 1.0f;
            } else {
                t.weight_ = t.fadeFrom_ * (1.0f - f);
            }
        }
        // Comes after the fade step, so completed or stopped tracks can still fade out and be
        // removed.
        if (t.completed_ || t.stopped_) {
            continue;
        }
        const double from = t.time_;
        const double d = t.data().duration;
        // A count of 0 gives an infinite total, which the clock never reaches, so the track never
        // finishes.
        const double total = t.playTimes_ > 0 ? d * t.playTimes_ : std::numeric_limits<double>::infinity();
        double to = from + dt;
        const bool finishes = to >= total;
        if (finishes) {
            // The clock rests exactly on the end of the last repetition: with a duration of 1, two
            // plays and a time of 1.9, a step of 0.25 gives 2, not 2.15.
            to = total;
        }
        t.time_ = to;
        // A track on its way out shows its pose but no longer speaks.
        if (t.fadingOut_) {
            // Completion is still recorded, so currentTime holds the end pose instead of wrapping
            // to the start while the weight falls.
            t.completed_ = finishes;
            continue;
        }
        QueueFrameEvents(t, from, to, finishes, armature_, events);
        if (finishes) {
            // Stops the clock for good, so complete is queued once per track, after the frame
            // events of the same step.
            t.completed_ = true;
            events.push_back({EventObject::kComplete, {}, t.name(), armature_});
        }
    }
    // Faded-out tracks are gone.
    tracks_.erase(
        std::remove_if(tracks_.begin(), tracks_.end(),
                       [](const auto& t) { return t->fadingOut_ && t->fadeTime_ >= t->fadeTotal_; }),
        tracks_.end());
}

namespace {

// One value of the blend: `sampled` laid over `current` by a track of weight `w` (f = min(1, w)).
// At full weight (a track not fading) that is current + (sampled - current), the same number
// without the multiply and divide; over the rest pose (the lowest layer) `current` is known to be
// `rest` and is not read.
enum class BlendMode { OverRest, Full, Weighted };

// The mode is a compile-time constant, so each instance contains just one of the branches.
// Weighted divides by `w`, which must be above 0. With current 8, sampled 20 and weight 0.25 it
// gives 8 + (20 - 8) * 0.25 = 11.
template <BlendMode kMode>
void Blend(float& current, float rest, float sampled, float w, float f) {
    if constexpr (kMode == BlendMode::OverRest) {
        current = rest + (sampled - rest);
    } else if constexpr (kMode == BlendMode::Full) {
        current += sampled - current;
    } else {
        // Multiplying and dividing by `w` repeats the rounding of the sums in Apply; shortening it
        // to `sampled` could make the two paths differ in the last bits.
        current += (sampled * w / w - current) * f;
    }
}

}  // namespace

// The mode arrives as an int because the header declares this template without knowing BlendMode,
// which is local to this file. Bones are written entry by entry, so the track needs
// distinctTargets_: in OverRest a second entry for a bone would overwrite the first.
template <int kMode>
void AnimationState::BlendBones(AnimationTrack& t, float time, float w, float f) {
    constexpr auto mode = static_cast<BlendMode>(kMode);
    std::vector<Bone>& bones = armature_->bones_;
    const std::vector<BoneTimelines>& timelines = t.data().bones;
    float v[4];
    for (std::size_t k = 0; k < timelines.size(); ++k) {
        const BoneTimelines& tl = timelines[k];
        // Cursors go by the position of the timeline entry, not by bone index, and each channel
        // has its own because their keys can differ.
        std::uint32_t* cursor = t.boneCursors(k);
        BoneTransform& a = bones[static_cast<std::size_t>(tl.bone)].animation_;
        // A channel without a sample leaves the bone alone, so a track that only rotates it lets
        // the translation of a lower layer show through.
        if (!tl.translate.empty() && tl.translate.Sample(time, v, cursor[0])) {
            Blend<mode>(a.x, 0, v[0], w, f);
            Blend<mode>(a.y, 0, v[1], w, f);
        }
        if (!tl.rotate.empty() && tl.rotate.Sample(time, v, cursor[1])) {
            Blend<mode>(a.rotation, 0, v[0], w, f);
        }
        if (!tl.scale.empty() && tl.scale.Sample(time, v, cursor[2])) {
            Blend<mode>(a.scaleX, 1, v[0], w, f);
            Blend<mode>(a.scaleY, 1, v[1], w, f);
        }
    }
}

void AnimationState::ApplyAlone(AnimationTrack& t, bool lowest) {
    // The arithmetic of the blend below for a layer with this one track, without the sums.
    auto& slots = armature_->slots_;
    const float w = t.weight_;
    const float f = std::min(1.0f, w);
    const float time = t.currentTime();
    // The exact comparison works because a track that never faded keeps its initial 1 and a
    // finished fade-in ends on the 1.0f of the min in Advance.
    if (w != 1.0f) {
        BlendBones<static_cast<int>(BlendMode::Weighted)>(t, time, w, f);
    } else if (lowest) {
        // Allowed on the lowest layer only, where Apply has just reset the bones and nothing has
        // been laid over them yet.
        BlendBones<static_cast<int>(BlendMode::OverRest)>(t, time, w, f);
    } else {
        BlendBones<static_cast<int>(BlendMode::Full)>(t, time, w, f);
    }
    float v[4];
    const std::vector<SlotTimelines>& slotTimelines = t.data().slots;
    for (std::size_t k = 0; k < slotTimelines.size(); ++k) {
        const SlotTimelines& tl = slotTimelines[k];
        std::uint32_t* cursor = t.slotCursors(k);
        Slot& slot = *slots[static_cast<std::size_t>(tl.slot)];
        if (tl.display.Sample(time, v, cursor[0])) {
            // The index is not scaled by weight, so a track at 0.1 switches the display as fully
            // as one at 1. Rounding keeps a value just below a whole number from being cut to the
            // one before.
            slot.SetDisplayIndex(static_cast<int>(std::lround(v[0])));
        }
        if (tl.color.Sample(time, v, cursor[1])) {
            const float inv = 1.0f / w;
            const Color c(v[0] * w * inv, v[1] * w * inv, v[2] * w * inv, v[3] * w * inv);
            slot.color_ = Color::Lerp(slot.color_, c, f);
        }
    }
}

void AnimationState::Apply() {
    auto& bones = armature_->bones_;
    auto& slots = armature_->slots_;
    // Each call starts from the rest pose, otherwise blends would pile up from frame to frame.
    // Display indices are not reset: a slot that no track drives keeps the display it has.
    for (Bone& b : bones) {
        b.animation_ = {};
    }
    for (auto& s : slots) {
        s->color_ = s->data().color;
    }
    float v[4];
    // Layer by layer (tracks are kept in layer order): the tracks of one layer are averaged by
    // their weights, and the layer covers what lies below it by the sum of those weights (at most
    // fully). Two tracks cross-fading at 0.5 each so meet halfway, whatever lies underneath.
    for (std::size_t first = 0; first < tracks_.size();) {
        const int layer = tracks_[first]->layer_;
        std::size_t end = first;
        std::size_t shown = 0;
        std::size_t only = first;
        while (end < tracks_.size() && tracks_[end]->layer_ == layer) {
            if (tracks_[end]->weight_ > 0) {
                ++shown;
                only = end;
            }
            ++end;
        }
        // Tracks at weight 0 are not counted, so a lone visible track takes the short path even
        // beside one that has yet to fade in. Data that names a bone or slot twice must take the
        // summing path instead.
        if (shown == 1 && tracks_[only]->distinctTargets_) {
            ApplyAlone(*tracks_[only], first == 0);  // the usual case: one animation playing on the layer
            first = end;
            continue;
        }
        // Cleared for each layer that is summed, as leftovers would leak one layer's pose into the
        // next.
        boneSums_.resize(bones.size());
        slotSums_.resize(slots.size());
        std::fill(boneSums_.begin(), boneSums_.end(), BoneSum{});
        std::fill(slotSums_.begin(), slotSums_.end(), SlotSum{});
        for (std::size_t i = first; i < end; ++i) {
            AnimationTrack& t = *tracks_[i];
            const float w = t.weight_;
            if (w <= 0) {
                continue;
            }
            const float time = t.currentTime();
            const std::vector<BoneTimelines>& boneTimelines = t.data().bones;
            for (std::size_t k = 0; k < boneTimelines.size(); ++k) {
                const BoneTimelines& tl = boneTimelines[k];
                std::uint32_t* cursor = t.boneCursors(k);
                BoneSum& sum = boneSums_[static_cast<std::size_t>(tl.bone)];
                // Value and weight are summed per channel, so a track without a sample for a
                // channel has no say in its average.
                if (tl.translate.Sample(time, v, cursor[0])) {
                    sum.x += v[0] * w;
                    sum.y += v[1] * w;
                    sum.translateWeight += w;
                }
                if (tl.rotate.Sample(time, v, cursor[1])) {
                    sum.rotation += v[0] * w;
                    sum.rotateWeight += w;
                }
                if (tl.scale.Sample(time, v, cursor[2])) {
                    sum.scaleX += v[0] * w;
                    sum.scaleY += v[1] * w;
                    sum.scaleWeight += w;
                }
            }
            const std::vector<SlotTimelines>& slotTimelines = t.data().slots;
            for (std::size_t k = 0; k < slotTimelines.size(); ++k) {
                const SlotTimelines& tl = slotTimelines[k];
                std::uint32_t* cursor = t.slotCursors(k);
                SlotSum& sum = slotSums_[static_cast<std::size_t>(tl.slot)];
                // A display cannot be half shown: the strongest track of the layer decides.
                if (w > sum.displayWeight && tl.display.Sample(time, v, cursor[0])) {
                    // On equal weights the earlier track in the list keeps the display, since the
                    // test above is strict.
                    sum.display = static_cast<int>(std::lround(v[0]));
                    sum.displayWeight = w;
                }
                if (tl.color.Sample(time, v, cursor[1])) {
                    for (int k2 = 0; k2 < 4; ++k2) {
                        sum.color[k2] += v[k2] * w;
                    }
                    sum.colorWeight += w;
                }
            }
        }
        // Two tracks at 0.25 each with x of 10 and 20 sum to 7.5 at a weight of 0.5, an average of
        // 15. Over an x of 5 from below, that moves half way, to 10. At 0.5 each the average is
        // the same but covers fully, giving 15.
        for (std::size_t b = 0; b < bones.size(); ++b) {
            const BoneSum& sum = boneSums_[b];
            BoneTransform& a = bones[b].animation_;
            if (sum.translateWeight > 0) {
                // Capped because several full tracks sum above 1, and a factor of 2 would
                // overshoot the average.
                const float f = std::min(1.0f, sum.translateWeight);
                a.x += (sum.x / sum.translateWeight - a.x) * f;
                a.y += (sum.y / sum.translateWeight - a.y) * f;
            }
            if (sum.rotateWeight > 0) {
                const float f = std::min(1.0f, sum.rotateWeight);
                a.rotation += (sum.rotation / sum.rotateWeight - a.rotation) * f;
            }
            if (sum.scaleWeight > 0) {
                const float f = std::min(1.0f, sum.scaleWeight);
                a.scaleX += (sum.scaleX / sum.scaleWeight - a.scaleX) * f;
                a.scaleY += (sum.scaleY / sum.scaleWeight - a.scaleY) * f;
            }
        }
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const SlotSum& sum = slotSums_[s];
            Slot& slot = *slots[s];
            if (sum.displayWeight > 0) {
                slot.SetDisplayIndex(sum.display);
            }
            if (sum.colorWeight > 0) {
                const float inv = 1.0f / sum.colorWeight;
                const Color c(sum.color[0] * inv, sum.color[1] * inv, sum.color[2] * inv, sum.color[3] * inv);
                slot.color_ = Color::Lerp(slot.color_, c, std::min(1.0f, sum.colorWeight));
            }
        }
        first = end;
    }
    // Bone transforms were written directly, so the global matrices are stale until the next
    // UpdatePose.
    armature_->poseDirty_ = true;
}

}  // namespace canopy
