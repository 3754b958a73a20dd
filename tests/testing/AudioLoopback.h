#pragma once
// Sound in tests: the loopback device mixes only when asked, so a test decides when time passes
// for the sound and reads back exactly what reached the mix. Test clips are pure tones on whole
// multiples of 60 Hz, so one frame of 1/60 s holds whole periods and a tone's level in a frame is
// read exactly (Goertzel's single-bin transform).
// Link canopy_platform_audio to use it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace canopy::testing {

constexpr int kMixRate = AudioDevice::kLoopbackFrequency;
constexpr int kFrameSamples = kMixRate / 60;  // one 1/60 s frame of the mix

// Switches the process to the loopback device (once per test is fine).
inline void UseLoopbackAudio() {
    AudioDevice::Use(AudioOutput::Loopback);
    AudioDevice::SetPaused(false);
    AudioDevice::Open();
}

// Mono samples of a tone of `hz` lasting `seconds`, at `amplitude` (0 to 1).
inline std::vector<std::int16_t> ToneSamples(float hz, float seconds, float amplitude = 0.5f,
                                             int rate = kMixRate) {
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return s;
}

inline std::shared_ptr<AudioClip> ToneClip(std::string name, float hz, float seconds,
                                           float amplitude = 0.5f) {
    return AudioClip::Create(std::move(name), ToneSamples(hz, seconds, amplitude), 1, kMixRate);
}

// The amplitude of the `hz` component in the left channel of an interleaved stereo mix.
inline float ToneLevel(const std::vector<float>& mix, float hz, int rate = kMixRate) {
    const std::size_t n = mix.size() / 2;
    if (n == 0) {
        return 0;
    }
    const double w = 2.0 * M_PI * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s0 = mix[2 * i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return static_cast<float>(2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n));
}

inline float Peak(const std::vector<float>& mix) {
    float peak = 0;
    for (const float v : mix) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// Mixes one frame of 1/60 s.
inline std::vector<float> MixFrame() {
    return AudioDevice::Render(kFrameSamples);
}

// A tone counts as present in a frame above this amplitude; silence and other test tones stay far
// below it (they fall on other bins of the frame).
constexpr float kHeard = 0.02f;

}  // namespace canopy::testing
