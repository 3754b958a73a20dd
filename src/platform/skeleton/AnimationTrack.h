#pragma once
// One animation being played on an armature: its clock, repetitions, layer, group and fade weight.
// Owned by the armature's AnimationState; a pointer to one stays valid until the state removes it
// (the next Play, a fade-out ending, or the armature going away).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/skeleton/AnimationData.h"

namespace canopy {

class AnimationTrack {
public:
    AnimationTrack(AnimationData& data, int playTimes, int layer, std::string group, float fadeInTime);

    [[nodiscard]] const std::string& name() const { return data_->name; }
    [[nodiscard]] const AnimationData& data() const { return *data_; }
    // 0: endless; n: n times (the default count already resolved).
    [[nodiscard]] int playTimes() const { return playTimes_; }
    [[nodiscard]] int layer() const { return layer_; }
    [[nodiscard]] const std::string& group() const { return group_; }

    // Seconds into the present repetition.
    [[nodiscard]] float currentTime() const;
    // Repetitions completed so far.
    [[nodiscard]] int currentPlayTimes() const;
    // Running: not completed, not stopped, not fading out.
    [[nodiscard]] bool isPlaying() const { return !completed_ && !stopped_ && !fadingOut_; }
    [[nodiscard]] bool isCompleted() const { return completed_; }
    [[nodiscard]] bool isFadingOut() const { return fadingOut_; }
    // How strongly the track shows, 0..1 (fading in or out moves it).
    [[nodiscard]] float weight() const { return weight_; }

private:
    friend class AnimationState;

    // Per timeline of the data (a bone's translate, rotate and scale, then a slot's display and
    // colour), the key its last sample fell after.
    [[nodiscard]] std::uint32_t* boneCursors(std::size_t boneTimeline) { return &cursors_[3 * boneTimeline]; }
    [[nodiscard]] std::uint32_t* slotCursors(std::size_t slotTimeline) {
        return &cursors_[3 * data_->bones.size() + 2 * slotTimeline];
    }

    AnimationData* data_;
    std::vector<std::uint32_t> cursors_;
    // No two bone timelines name the same bone and no two slot timelines the same slot, so a track
    // shown alone on its layer can write its pose straight into the bones.
    bool distinctTargets_ = true;
    int playTimes_;
    int layer_;
    std::string group_;
    double time_ = 0;  // seconds since the start, all repetitions together
    float fadeTotal_ = 0;
    float fadeTime_ = 0;
    float weight_ = 1;
    float fadeFrom_ = 1;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    bool completed_ = false;
    bool stopped_ = false;
};

}  // namespace canopy
