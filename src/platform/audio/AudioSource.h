#pragma once
// The component that plays audio clips on its object: clip, loop, volume, Play, Stop, isPlaying.
// A copy (Instantiate) keeps the settings and starts silent. Disabling or destroying the component
// stops its sound.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace canopy {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other)
        : Component(other), clip(other.clip), loop(other.loop), volume(other.volume) {}

    // Settings read by Play.
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0 to 1

    // Sets `volume` and applies it to the sound playing now as well.
    void SetVolume(float value);
    // Starts `clip` from its beginning; a source still playing is cut off and restarts with it.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return voice_ && voice_->IsPlaying(); }
    // The clip the source last started (it may differ from `clip` until the next Play).
    [[nodiscard]] std::shared_ptr<AudioClip> playingClip() const { return voice_ ? voice_->clip() : nullptr; }
    // How many times Play was called; the count of starts, heard or not (tests, diagnostics).
    [[nodiscard]] int playCount() const { return playCount_; }

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { voice_.reset(); }

private:
    std::unique_ptr<AudioVoice> voice_;
    int playCount_ = 0;
};

}  // namespace canopy
