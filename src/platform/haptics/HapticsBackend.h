#pragma once
// What a device does for the haptics seam. The game never talks to a backend; it calls Haptics.
#include <memory>

namespace canopy {

// How strong a rumble the game asks for; each backend maps it to what its device can do.
enum class HapticImpact {
    Light,   // a small tap: a body hit
    Medium,  // a firmer knock: the boss landing, a run of head shots
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Prepares the device; called once before the first Play. False when there is nothing to drive
    // (the seam then stays quiet; it is no error for a device to have no haptics).
    virtual bool Init() = 0;
    virtual void Play(HapticImpact impact) = 0;
};

// The platform's own backend, used until Haptics::SetBackend chooses another: SDL controller rumble
// on the desktop, the Vibration API in the browser.
std::unique_ptr<HapticsBackend> MakeDefaultHapticsBackend();

}  // namespace canopy
