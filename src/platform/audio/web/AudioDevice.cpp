// The browser's AudioDevice: emscripten's OpenAL, which plays on Web Audio. The browser holds the
// audio context until the page's first tap or key, then it sounds (emscripten resumes it then).
// There is no loopback device here: Loopback behaves as Off. Pausing is OpenAL's pause extension,
// which emscripten's OpenAL has.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

using DevicePauseCall = void (*)(ALCdevice*);

struct DeviceState {
    AudioOutput output = AudioOutput::Device;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool tried = false;
    bool reportedMissing = false;
    bool paused = false;
    float masterVolume = 1.0f;
    std::uint32_t generation = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

void ReportMissing(const std::string& why) {
    DeviceState& s = State();
    if (!s.reportedMissing) {
        s.reportedMissing = true;
        Debug::LogWarning("audio: " + why + "; the game plays silently");
    }
}

bool OpenDevice(DeviceState& s) {
    s.device = alcOpenDevice(nullptr);
    if (s.device == nullptr) {
        ReportMissing("no sound output device could be opened");
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    return true;
}

}  // namespace

void AudioDevice::Use(AudioOutput output) {
    DeviceState& s = State();
    if (s.output == output) {
        return;
    }
    Close();
    s.output = output;
}

AudioOutput AudioDevice::output() {
    return State().output;
}

// The page opens its audio context on the first sound after a gesture, on the one thread it has.
void AudioDevice::OpenSoon() {}

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.context != nullptr) {
        return true;
    }
    if (s.tried || s.output == AudioOutput::Off) {
        return false;
    }
    s.tried = true;
    static const bool closesAtExit = [] { return std::atexit([] { AudioDevice::Close(); }) == 0; }();
    (void)closesAtExit;
    if (s.output == AudioOutput::Loopback) {
        ReportMissing("the browser's OpenAL has no loopback device");
        return false;
    }
    const bool opened = OpenDevice(s);
    if (!opened) {
        return false;
    }
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        ReportMissing("the sound device gave no usable context");
        if (s.context != nullptr) {
            alcDestroyContext(s.context);
            s.context = nullptr;
        }
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    ++s.generation;
    // Sources sit at the listener and do not fade with distance: the game's sound is not spatial.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, s.masterVolume);
    if (s.paused && s.output == AudioOutput::Device &&
        alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        auto pause = reinterpret_cast<DevicePauseCall>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
        if (pause != nullptr) {
            pause(s.device);
        }
    }
    return true;
}

bool AudioDevice::IsOpen() {
    return State().context != nullptr;
}

std::uint32_t AudioDevice::generation() {
    return State().generation;
}

std::vector<float> AudioDevice::Render(int frames) {
    DeviceState& s = State();
    std::vector<float> mix;
    if (frames <= 0 || s.output != AudioOutput::Loopback || !Open()) {
        return mix;
    }
    return mix;  // never reached: Open refuses the loopback output here
}

void AudioDevice::SetPaused(bool paused) {
    DeviceState& s = State();
    if (s.paused == paused) {
        return;
    }
    s.paused = paused;
    if (s.device == nullptr || s.output != AudioOutput::Device) {
        return;  // loopback: Render stops advancing while paused
    }
    if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
        auto call = reinterpret_cast<DevicePauseCall>(alcGetProcAddress(s.device, name));
        if (call != nullptr) {
            call(s.device);
        }
    }
}

bool AudioDevice::paused() {
    return State().paused;
}

void AudioDevice::SetMasterVolume(float volume) {
    DeviceState& s = State();
    s.masterVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (s.context != nullptr) {
        alListenerf(AL_GAIN, s.masterVolume);
    }
}

float AudioDevice::masterVolume() {
    return State().masterVolume;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.tried = false;
}

}  // namespace canopy
