// The browser's side of AudioDevice. Its OpenAL (emscripten's, on Web Audio) has no loopback
// device, so Loopback behaves as Off here. The browser holds the audio context until the page's
// first tap or key, then it sounds (emscripten resumes it then); effects played before would only
// pile up in the held context (and each start a warning of the browser's), so they are left out
// until then, and that is said once. Pausing is OpenAL's pause
// extension, which emscripten's OpenAL has, as the desktop's does.
#include "platform/audio/AudioBackend.h"

#include <emscripten/emscripten.h>

// clang-format off
// The page's sticky user activation: a tap or key has been seen (browsers without the property
// are taken to allow sound, as they then decide themselves).
EM_JS(int, canopy_audio_activated, (), {
    return typeof navigator.userActivation === "undefined" || navigator.userActivation.hasBeenActive ? 1 : 0;
});
// clang-format on

namespace canopy::detail {

bool OpenLoopback(ALCdevice*& device, ALCcontext*& context, std::string& why) {
    device = nullptr;
    context = nullptr;
    why = "the browser's OpenAL has no loopback device";
    return false;
}

void RenderLoopback(ALCdevice* device, float* out, int frames) {
    // Never reached: OpenLoopback refuses.
    (void)device;
    (void)out;
    (void)frames;
}

// The page opens its audio context on the first sound after a gesture, on the one thread it has.
bool OpensOnWorker() {
    return false;
}

bool SoundAllowed() {
    return canopy_audio_activated() != 0;
}

}  // namespace canopy::detail
