// AudioDevice on OpenAL, the same on the desktop (OpenAL Soft) and in the browser (emscripten's
// OpenAL on Web Audio); what differs is in AudioBackend.h.
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <future>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/RunAhead.h"
#include "platform/log/Debug.h"
#include "platform/log/StartupTrace.h"

namespace canopy {
namespace {

// ALC_SOFT_pause_device's alcDevicePauseSOFT and alcDeviceResumeSOFT.
using DevicePauseCall = void (*)(ALCdevice*);

// The one device and its settings. `tried` blocks further attempts after a failure until Close
// clears it. `generation` counts successful openings, so clips can tell whether their buffers
// belong to the current one. Volume and pause are kept here even with no device open.
struct DeviceState {
    AudioOutput output = AudioOutput::Device;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool tried = false;
    bool reportedMissing = false;
    bool paused = false;
    float masterVolume = 1.0f;
    std::uint32_t generation = 0;
    std::future<void> opening;  // OpenSoon's job
};

// Gives the state without waiting for OpenSoon's job. The job itself must use this, since waiting
// for its own future would never end.
DeviceState& State() {
    // process-lifetime: the one sound device of the process, opened on first use and closed at exit
    static DeviceState state;
    return state;
}

// The flag is never cleared, so the log gets one warning per run, even if a later attempt fails
// for another reason.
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

bool OpenLoopback(DeviceState& s) {
    std::string why;
    if (!detail::OpenLoopback(s.device, s.context, why)) {
        ReportMissing(why);
        return false;
    }
    return true;
}

// The device is closed at exit (after whatever opening is under way has finished).
void ClosedAtExit() {
    // A static initialiser runs once, so repeated calls register one handler. Both callers touch
    // State() first, so at exit the handler runs before the state is destroyed.
    static const bool closes = [] { return std::atexit([] { AudioDevice::Close(); }) == 0; }();
    (void)closes;
}

// Does the opening for both Open and OpenSoon's job, so it must not call Settled or anything that
// does.
bool OpenNow() {
    DeviceState& s = State();
    if (s.context != nullptr) {
        return true;
    }
    if (s.tried || s.output == AudioOutput::Off) {
        return false;
    }
    s.tried = true;
    ClosedAtExit();
    const bool opened = s.output == AudioOutput::Loopback ? OpenLoopback(s) : OpenDevice(s);
    StartupTrace::Mark(opened ? "audio device opened" : "audio device not opened");
    if (!opened) {
        return false;
    }
    // Neither opener checks its context, so a null one is caught here, and the device is closed
    // again to leave nothing half open.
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
    // Raised only once the context is usable, so a failed attempt does not change it.
    ++s.generation;
    // Sources sit at the listener and do not fade with distance: the game's sound is not spatial.
    alDistanceModel(AL_NONE);
    // Volume and pause may have been set while no device was open, so they are applied now.
    // Loopback needs no pause call, because Render handles it.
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

// The state once OpenSoon's job (if any) has finished: every call but that job's goes through here.
DeviceState& Settled() {
    DeviceState& s = State();
    // get() waits for the job and leaves the future invalid, so later calls pass straight through.
    if (s.opening.valid()) {
        s.opening.get();
    }
    return s;
}

}  // namespace

namespace {
bool effectsHeld = false;  // process-lifetime: the device is one for the process
}  // namespace

void AudioDevice::HoldEffects(bool held) {
    effectsHeld = held;
}

bool AudioDevice::SoundAllowed() {
    if (effectsHeld) {
        return false;
    }
    if (detail::SoundAllowed()) {
        return true;
    }
    static bool said = false;  // process-lifetime: the note is said once a process
    if (!said) {
        said = true;
        Debug::Log(
            "audio: the browser holds the page's sound until its first tap or key; sound effects "
            "until then are left out");
    }
    return false;
}

bool AudioDevice::Open() {
    (void)Settled();
    return OpenNow();
}

void AudioDevice::OpenSoon() {
    DeviceState& s = Settled();
    if (s.context != nullptr || s.tried || s.output == AudioOutput::Off || !detail::OpensOnWorker()) {
        return;
    }
    ClosedAtExit();  // registered here, not on the worker while the program may be ending
    // From here the job may be writing the state, so other code has to go through Settled before
    // relying on the device or context.
    s.opening = RunAhead([] { (void)OpenNow(); });
}

void AudioDevice::Use(AudioOutput output) {
    DeviceState& s = Settled();
    if (s.output == output) {
        return;
    }
    // Closes the old output's device before the switch. Close also clears `tried`, so a failure on
    // the old output does not block the new one. Nothing is opened until the next Open.
    Close();
    s.output = output;
}

AudioOutput AudioDevice::output() {
    return Settled().output;
}

bool AudioDevice::IsOpen() {
    return Settled().context != nullptr;
}

std::uint32_t AudioDevice::generation() {
    return Settled().generation;
}

std::vector<float> AudioDevice::Render(int frames) {
    DeviceState& s = Settled();
    std::vector<float> mix;
    if (frames <= 0 || s.output != AudioOutput::Loopback || !Open()) {
        return mix;
    }
    // Starts as silence, and while paused it is returned that way at full length: 100 frames still
    // give 200 floats, so a recording keeps its timing.
    mix.assign(static_cast<std::size_t>(frames) * kLoopbackChannels, 0.0f);
    if (!s.paused) {
        detail::RenderLoopback(s.device, mix.data(), frames);
    }
    return mix;
}

void AudioDevice::SetPaused(bool paused) {
    DeviceState& s = Settled();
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
    return Settled().paused;
}

void AudioDevice::SetMasterVolume(float volume) {
    DeviceState& s = Settled();
    // Clamped to 0 to 1, so 1.5 is stored as 1. With no context open the value waits for OpenNow
    // to apply it.
    s.masterVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (s.context != nullptr) {
        alListenerf(AL_GAIN, s.masterVolume);
    }
}

float AudioDevice::masterVolume() {
    // Needs no wait, because the opening job reads the volume but does not change it.
    return State().masterVolume;
}

void AudioDevice::Close() {
    DeviceState& s = Settled();
    if (s.context != nullptr) {
        // OpenAL wants this order: the context is released before it is destroyed, and destroyed
        // before its device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    // Lets a later Open try again. The generation is not reset, so the next opening gets a number
    // that no older buffer carries.
    s.tried = false;
}

}  // namespace canopy
