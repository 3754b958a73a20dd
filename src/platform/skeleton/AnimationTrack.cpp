#include "platform/skeleton/AnimationTrack.h"

#include <cmath>

namespace canopy {

AnimationTrack::AnimationTrack(AnimationData& data, int playTimes, int layer, std::string group,
                               float fadeInTime)
    : data_(&data), playTimes_(playTimes), layer_(layer), group_(std::move(group)) {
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
    return d <= 0 ? 0 : static_cast<int>(std::floor(time_ / d));
}

}  // namespace canopy
