// The browser's side of AudioDevice. Its OpenAL (emscripten's, on Web Audio) has no loopback
// device, so Loopback behaves as Off here. The browser holds the audio context until the page's
// first tap or key, then it sounds (emscripten resumes it then). Pausing is OpenAL's pause
// extension, which emscripten's OpenAL has, as the desktop's does.
#include "platform/audio/AudioBackend.h"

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

}  // namespace canopy::detail
