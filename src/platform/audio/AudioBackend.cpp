/*
 * Gives the audio device a loopback output whose mix is fetched by the program instead of being
 * sent to a speaker. OpenLoopback must succeed before RenderLoopback is called, because it looks
 * up the function pointer that rendering goes through. The two remaining functions answer true
 * without any condition: here opening on a worker and playing sound are not held back.
 */
#include "platform/audio/AudioBackend.h"

#include <AL/alext.h>

#include "platform/audio/AudioDevice.h"

namespace canopy::detail {
namespace {

// process-lifetime: the loopback extension's entry point, looked up once per process
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

}  // namespace

bool OpenLoopback(ALCdevice*& device, ALCcontext*& context, std::string& why) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        why = "this OpenAL has no loopback device";
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) {
        why = "the loopback device's functions are missing";
        return false;
    }
    device = openLoopback(nullptr);
    if (device == nullptr) {
        why = "the loopback device could not be opened";
        return false;
    }
    // Pairs of key and value, ended by 0. Channels and sample type must match the buffer given to
    // RenderLoopback, which holds interleaved stereo floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, AudioDevice::kLoopbackFrequency,
                                 // Plain stereo panning, so a centred mono source reaches both
                                 // channels alike and levels stay easy to read.
                                 ALC_HRTF_SOFT, ALC_FALSE, 0};
    // The context may come back null here; OpenNow in AudioDevice.cpp tests for that and closes
    // the device.
    context = alcCreateContext(device, attributes);
    return true;
}

void RenderLoopback(ALCdevice* device, float* out, int frames) {
    renderSamples(device, out, frames);
}

bool OpensOnWorker() {
    return true;
}

bool SoundAllowed() {
    return true;
}

}  // namespace canopy::detail
