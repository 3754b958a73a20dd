/*
 * Drives one OpenAL source, made on first need and valid only for the device opening it was made
 * under. Loop and volume are stored first and reach the source only while that opening is current;
 * after a reopening, Source() makes a new source and gives it the stored values. Play gets its
 * source there, then attaches the clip's buffer and starts it.
 */
#include "platform/audio/AudioVoice.h"

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"

namespace canopy {

AudioVoice::~AudioVoice() {
    // Detaching comes before the clip members are released, since OpenAL refuses to delete a
    // buffer that a source still holds.
    if (source_ != 0 && sourceGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen()) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
}

unsigned AudioVoice::Source() {
    if (!AudioDevice::Open()) {
        return 0;
    }
    if (source_ != 0 && sourceGeneration_ == AudioDevice::generation()) {
        return source_;
    }
    // A name from an older opening is dropped, not deleted: in the current context the same number
    // may belong to another voice.
    source_ = 0;
    playing_.reset();
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;  // out of voices: this one stays silent
        return 0;
    }
    sourceGeneration_ = AudioDevice::generation();
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_GAIN, volume_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    return source_;
}

void AudioVoice::SetLoop(bool loop) {
    loop_ = loop;
    if (source_ != 0 && sourceGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen()) {
        alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioVoice::SetVolume(float volume) {
    // Clamped before storing: 1.5 becomes 1 and -0.2 becomes 0.
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (source_ != 0 && sourceGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen()) {
        alSourcef(source_, AL_GAIN, volume_);
    }
}

void AudioVoice::Play() {
    if (!loop_ && !AudioDevice::SoundAllowed()) {
        return;  // a held page: the effect would sound late, in a heap, at the first tap
    }
    const unsigned source = Source();
    if (source == 0) {
        return;
    }
    // OpenAL rejects a buffer change on a playing source, so the stop comes first; the old clip is
    // let go only once detached.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    playing_ = clip_;
    if (!playing_) {
        return;
    }
    const unsigned buffer = playing_->buffer();
    if (buffer == 0) {
        playing_.reset();
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, volume_);
    alSourcePlay(source);
}

void AudioVoice::Stop() {
    if (source_ != 0 && sourceGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen()) {
        alSourceStop(source_);
    }
}

bool AudioVoice::IsPlaying() const {
    if (source_ == 0 || sourceGeneration_ != AudioDevice::generation() || !AudioDevice::IsOpen()) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A paused source still counts, as its clip has not run out.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float AudioVoice::time() const {
    if (!IsPlaying()) {
        return 0;
    }
    ALfloat seconds = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace canopy
