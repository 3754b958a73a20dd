#pragma once
// The haptics seam the game calls: initialise, then light or medium impacts. Which device answers is
// the backend's business: by default SDL game-controller rumble when a controller is attached and
// nothing otherwise; tests install a recording backend. Main thread only.
#include <memory>

#include "platform/haptics/HapticsBackend.h"

namespace canopy {

class Haptics {
public:
    // Initialises the backend (the default one unless SetBackend chose another). Further calls do
    // nothing until the backend is replaced.
    static void Init();
    // An impact before Init initialises first, so feedback is never dropped for want of a call.
    static void LightImpact();
    static void MediumImpact();
    // The player's switch: while off, impacts are dropped (on at first).
    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool IsEnabled();

    // Replaces the backend (the old one is destroyed); nullptr goes back to the default one. The new
    // backend is initialised on the next Init or impact.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    // The backend in use, or nullptr before the first Init or impact; owned by Haptics.
    [[nodiscard]] static HapticsBackend* backend();
    // True after Init found something to drive.
    [[nodiscard]] static bool IsAvailable();
};

}  // namespace canopy
