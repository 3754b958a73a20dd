#pragma once
// The events of the game's bus: the four view transitions and the five shot results. Values are
// fixed; they name the events in saved logs and in the bus's error messages.
#include <cstdint>
#include <string>

namespace canopy {

enum class EventName : std::int32_t {
    MainViewToGameView = 0,
    GameViewToGameView = 1,
    GameViewToSettleView = 2,
    SettleViewToMainView = 3,
    ShootHead = 4,
    ShootBody = 5,
    ShootFinish = 6,  // declared, never raised or heard
    ShootFail = 7,
    ShootLeading = 8,
};

// The member's name, "ShootHead" for EventName::ShootHead; the decimal value for a value outside
// the list (a cast from a stray integer).
[[nodiscard]] std::string EventNameToString(EventName name);

}  // namespace canopy
