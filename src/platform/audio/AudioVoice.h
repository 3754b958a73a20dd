#pragma once
// One playing position on the device (an OpenAL source): a clip, looping, volume, play, stop, and
// whether it still sounds. Voices are what AudioSource components and the Android sound-pool
// stand-in play through. Without a device a voice keeps its settings and plays silently: it never
// reports that it is playing.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace canopy {

class AudioVoice {
public:
    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Takes effect at the next Play; a playing voice keeps its clip until then.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetLoop(bool loop);
    [[nodiscard]] bool loop() const { return loop_; }
    // Linear gain, 0 to 1.
    void SetVolume(float volume);
    [[nodiscard]] float volume() const { return volume_; }

    // Starts the clip from its beginning, cutting off whatever this voice was playing. Without a
    // clip the voice just stops.
    void Play();
    void Stop();
    // True from Play until the clip has run out (never for a looping clip) or Stop.
    [[nodiscard]] bool IsPlaying() const;
    // Seconds into the clip (0 when stopped).
    [[nodiscard]] float time() const;

private:
    // The OpenAL source on the current device, made on first need; 0 without a device.
    unsigned Source();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioClip> playing_;  // the clip attached to the source
    bool loop_ = false;
    float volume_ = 1.0f;
    unsigned source_ = 0;
    std::uint32_t sourceGeneration_ = 0;
};

}  // namespace canopy
