/*
 * Turns each frame's duration into a whole number of audio frames, renders them and collects them
 * as 16-bit samples until Finish writes them out. A non-empty file_ marks a recording under way,
 * so EndFrame and Finish do nothing before Start.
 */
#include "platform/audio/AudioCapture.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"

namespace canopy {

void AudioCapture::Start(std::string file) {
    // Chosen before Open, because the output decides which device Open opens.
    AudioDevice::Use(AudioOutput::Loopback);
    AudioDevice::Open();
    file_ = std::move(file);
    samples_.clear();
    owed_ = 0;
    peak_ = 0;
}

void AudioCapture::EndFrame() {
    if (file_.empty()) {
        return;
    }
    owed_ += static_cast<double>(Time::unscaledDeltaTime) * AudioDevice::kLoopbackFrequency;
    const auto frames = static_cast<int>(std::floor(owed_));
    if (frames <= 0) {
        return;
    }
    // Carries the fraction over so rounding never builds up: 735.6 owed renders 735 and leaves
    // 0.6.
    owed_ -= frames;
    const std::vector<float> mix = AudioDevice::Render(frames);
    samples_.reserve(samples_.size() + mix.size());
    for (const float v : mix) {
        const float a = std::fabs(v);
        peak_ = a > peak_ ? a : peak_;
        const float clamped = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        samples_.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
    }
}

bool AudioCapture::Finish() {
    if (file_.empty()) {
        return false;
    }
    const bool ok =
        WriteWavFile(file_, samples_, AudioDevice::kLoopbackChannels, AudioDevice::kLoopbackFrequency);
    file_.clear();
    return ok;
}

}  // namespace canopy
