/*
 * Routes light and medium impacts to one backend held in a function-local state. An impact passes
 * the enabled switch, then Init, then the available flag, and only then reaches the device. Init
 * picks the default backend if none is set and runs once per backend; SetBackend clears its flags
 * so that it runs again.
 */
#include "platform/haptics/Haptics.h"

#include "platform/log/StartupTrace.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {
namespace {

struct HapticsState {
    std::unique_ptr<HapticsBackend> backend;
    bool initialised = false;
    bool available = false;
    bool enabled = true;
};

HapticsState& State() {
    static HapticsState state;
    // A program start has no backend chosen and nothing initialised.
    static const bool registered = ResetRegistry::Add("Haptics", [] { state = HapticsState{}; });
    (void)registered;
    return state;
}

void Play(HapticImpact impact) {
    // Checked before Init, so a switched-off impact does not start the device either.
    if (!State().enabled)
        return;
    Haptics::Init();
    HapticsState& s = State();
    if (s.available)
        s.backend->Play(impact);
}

}  // namespace

void Haptics::Init() {
    HapticsState& s = State();
    if (s.initialised)
        return;
    if (!s.backend)
        s.backend = MakeDefaultHapticsBackend();
    s.available = s.backend->Init();
    // Set even when the backend found nothing, so later impacts do not try again.
    s.initialised = true;
    StartupTrace::Mark("haptics started");
}

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

bool Haptics::IsEnabled() {
    return State().enabled;
}

void Haptics::LightImpact() {
    Play(HapticImpact::Light);
}

void Haptics::MediumImpact() {
    Play(HapticImpact::Medium);
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    HapticsState& s = State();
    s.backend = std::move(backend);
    // Both flags described the old backend; left set, the new one would be played without its
    // Init.
    s.initialised = false;
    s.available = false;
}

HapticsBackend* Haptics::backend() {
    return State().backend.get();
}

bool Haptics::IsAvailable() {
    return State().available;
}

}  // namespace canopy
