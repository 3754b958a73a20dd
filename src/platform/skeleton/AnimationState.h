#pragma once
// Plays an armature's animations: by name with a play count (-1: the animation's default count
// from its data, 0: endless, n: n times), or faded in over a time on a layer and in a group, fading
// out what plays on the same layer and group. Tracks on higher layers are laid over lower ones;
// within a layer, later tracks over earlier ones by their fade weight.
//
// Events are not delivered from here: Advance queues "complete" (all repetitions played; never for
// an endless play) and "frameEvent" (once per repetition that passes it, in time order) and the
// armature hands them to its listeners after the whole update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/AnimationTrack.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class Armature;

// Which playing tracks a fade-in fades out.
enum class AnimationFadeOutMode { None, SameLayer, SameGroup, SameLayerAndGroup, All };

class AnimationState {
public:
    explicit AnimationState(Armature& armature) : armature_(&armature) {}

    // Stops every track and plays `name` from its start. nullptr (and a warning in the log) when the
    // armature has no such animation.
    AnimationTrack* Play(std::string_view name, int playTimes = -1);
    // Starts `name` at weight 0 rising to 1 over `fadeInTime` seconds, while the tracks `mode`
    // selects fall to 0 over the same time and are then removed (at once for a time of 0).
    AnimationTrack* FadeIn(std::string_view name, float fadeInTime, int playTimes = -1, int layer = 0,
                           std::string_view group = {},
                           AnimationFadeOutMode mode = AnimationFadeOutMode::SameLayerAndGroup);
    // Holds every track at its present pose; nothing advances until the next Play or FadeIn.
    void Stop();
    // Holds the track of that name.
    void Stop(std::string_view name);

    // True while some track runs.
    [[nodiscard]] bool isPlaying() const;
    // True when there are tracks and all of them completed.
    [[nodiscard]] bool isCompleted() const;
    // The name last given to Play or FadeIn that started a track; empty before.
    [[nodiscard]] const std::string& lastAnimationName() const { return lastName_; }
    // The newest track of that name, or nullptr.
    [[nodiscard]] AnimationTrack* GetTrack(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<AnimationTrack>>& tracks() const { return tracks_; }

    // Moves the clocks on by `dt` seconds, queueing events into `events`.
    void Advance(float dt, std::vector<EventObject>& events);
    // Writes the tracks' blended pose into the armature's bones and slots.
    void Apply();

private:
    AnimationTrack* Start(std::string_view name, float fadeInTime, int playTimes, int layer,
                          std::string_view group);
    // Lays the pose of a track shown alone on its layer over the layers below (none: `lowest`).
    void ApplyAlone(AnimationTrack& t, bool lowest);
    template <int kMode>
    void BlendBones(AnimationTrack& t, float time, float w, float f);
    static void QueueFrameEvents(const AnimationTrack& t, double from, double to, bool includeEnd,
                                 Armature* armature, std::vector<EventObject>& events);

    // Per-frame sums of one layer's tracks; kept to spare the update an allocation.
    struct BoneSum {
        float x = 0, y = 0, rotation = 0, scaleX = 0, scaleY = 0;
        float translateWeight = 0, rotateWeight = 0, scaleWeight = 0;
    };
    struct SlotSum {
        float color[4] = {0, 0, 0, 0};
        float colorWeight = 0;
        float displayWeight = 0;
        int display = -1;
    };

    Armature* armature_;
    std::vector<std::unique_ptr<AnimationTrack>> tracks_;
    std::vector<BoneSum> boneSums_;
    std::vector<SlotSum> slotSums_;
    std::string lastName_;
};

}  // namespace canopy
