/*
 * Sets up the state of one playing animation and derives its position and repetition count from a
 * single running clock. The clock holds total seconds, so both getters work it against the data's
 * duration: 5 seconds into a 2 second animation, two repetitions are done and the current time is
 * 1. Completion overrides both results.
 */
#include "platform/skeleton/AnimationTrack.h"

#include <cmath>
#include <limits>
#include <utility>

namespace canopy {

AnimationTrack::AnimationTrack(AnimationData& data, int playTimes, int layer, std::string group,
                               float fadeInTime)
    : data_(&data),
      cursors_(3 * data.bones.size() + 2 * data.slots.size(), 0),
      playTimes_(playTimes),
      layer_(layer),
      group_(std::move(group)) {
    std::vector<bool> seen;
    auto firstTime = [&seen](int index) {
        const auto i = static_cast<std::size_t>(index);
        if (i >= seen.size()) {
            seen.resize(i + 1, false);
        }
        const bool first = !seen[i];
        seen[i] = true;
        return first;
    };
    for (const BoneTimelines& tl : data.bones) {
        distinctTargets_ = distinctTargets_ && firstTime(tl.bone);
    }
    // Bones and slots are numbered separately, so slot 0 must not count as a repeat of bone 0.
    seen.clear();
    for (const SlotTimelines& tl : data.slots) {
        distinctTargets_ = distinctTargets_ && firstTime(tl.slot);
    }
    if (fadeInTime > 0) {
        fadeTotal_ = fadeInTime;
        fadingIn_ = true;
        weight_ = 0;
    }
}

float AnimationTrack::currentTime() const {
    const double d = data_->duration;
    if (d <= 0) {
        return 0;
    }
    // Wrapping would put a finished track back at its start: fmod(2, 2) is 0, not 2.
    if (completed_) {
        return static_cast<float>(d);
    }
    return static_cast<float>(std::fmod(time_, d));
}

int AnimationTrack::currentPlayTimes() const {
    const double d = data_->duration;
    if (completed_) {
        return playTimes_;
    }
    if (d <= 0) {
        return 0;
    }
    // A short loop played for days counts past any int.
    const double loops = std::floor(time_ / d);
    return loops >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(loops);
}

}  // namespace canopy
