#pragma once
// Desktop haptics: rumble on the first attached SDL game controller. Without a controller an impact
// does nothing; a controller plugged in later is picked up at the next impact (the window's event
// loop keeps SDL's device list current).
#include <cstdint>

#include "platform/haptics/HapticsBackend.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace canopy {

// One rumble: motor strengths 0..65535 (low = the heavy motor, high = the light one) for a time.
struct RumbleEffect {
    std::uint16_t lowFrequency;
    std::uint16_t highFrequency;
    std::uint32_t durationMs;
};

class SdlRumbleBackend final : public HapticsBackend {
public:
    // A light impact is short and soft, a medium one longer and stronger.
    static constexpr RumbleEffect kLight{0x2000, 0x5000, 40};
    static constexpr RumbleEffect kMedium{0x7000, 0xB000, 100};

    ~SdlRumbleBackend() override;

    // Starts SDL's game-controller subsystem; false when SDL cannot offer it.
    bool Init() override;
    void Play(HapticImpact impact) override;

    // True when a controller is open now (looks for one if none is).
    bool HasController();

private:
    _SDL_GameController* controller_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace canopy
