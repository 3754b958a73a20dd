#pragma once
// The parts of AudioDevice that differ per platform: the loopback output, which OpenAL Soft has
// (ALC_SOFT_loopback) and the browser's OpenAL has not, and whether the device may be opened on a
// worker thread. AudioBackend.cpp is the desktop's, web/AudioBackend.cpp the browser's;
// AudioDevice.cpp is shared.
#include <AL/alc.h>

#include <string>

namespace canopy::detail {

// Opens a loopback device with a context for AudioDevice's loopback format (interleaved stereo
// floats at kLoopbackFrequency). On failure both stay null, false is returned and `why` says why.
bool OpenLoopback(ALCdevice*& device, ALCcontext*& context, std::string& why);

// Mixes the next `frames` frames of the open loopback device into `out`.
void RenderLoopback(ALCdevice* device, float* out, int frames);

// True where AudioDevice::OpenSoon may open the device on a worker thread.
bool OpensOnWorker();

// False while the platform holds sound back (a browser page before its first tap or key).
bool SoundAllowed();

}  // namespace canopy::detail
