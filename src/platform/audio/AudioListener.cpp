/*
 * Passes the listener's volume straight to AudioDevice, which holds the value, so nothing is
 * stored here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"

namespace canopy {

void AudioListener::SetVolume(float volume) {
    AudioDevice::SetMasterVolume(volume);
}

float AudioListener::volume() {
    return AudioDevice::masterVolume();
}

}  // namespace canopy
