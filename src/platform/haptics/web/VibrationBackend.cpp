// Browser haptics: the Vibration API (navigator.vibrate), where the browser has one. Phones without
// it, and desktop browsers, stay quiet.
#include <emscripten/emscripten.h>

#include "platform/haptics/HapticsBackend.h"

// clang-format off
EM_JS(int, canopy_vibration_available, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, canopy_vibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
    if (Module["onVibrate"]) Module["onVibrate"](ms);
});
// clang-format on

namespace canopy {
namespace {

class VibrationBackend final : public HapticsBackend {
public:
    // A light impact is a short buzz, a medium one a longer knock.
    static constexpr int kLightMs = 15;
    static constexpr int kMediumMs = 40;

    bool Init() override { return canopy_vibration_available() != 0; }
    void Play(HapticImpact impact) override {
        canopy_vibrate(impact == HapticImpact::Light ? kLightMs : kMediumMs);
    }
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeDefaultHapticsBackend() {
    return std::make_unique<VibrationBackend>();
}

}  // namespace canopy
