/*
 * Passes the component's settings to a voice that is made at the first Play and then reused;
 * before that, Stop does nothing and SetVolume only stores.
 */
#include "platform/audio/AudioSource.h"

namespace canopy {

void AudioSource::Play() {
    ++playCount_;
    if (!voice_) {
        voice_ = std::make_unique<AudioVoice>();
    }
    voice_->SetClip(clip);
    voice_->SetLoop(loop);
    voice_->SetVolume(volume);
    voice_->Play();
}

void AudioSource::Stop() {
    if (voice_) {
        voice_->Stop();
    }
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (voice_) {
        voice_->SetVolume(value);
    }
}

}  // namespace canopy
