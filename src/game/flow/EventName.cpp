/*
 * Turns an event into text through a switch, with the number as the fallback.
 */
#include "game/flow/EventName.h"

#include <string>

namespace canopy {

std::string EventNameToString(EventName name) {
    // Without a default case, compilers that check enum switches can report a member left out
    // here.
    switch (name) {
        case EventName::MainViewToGameView:
            return "MainViewToGameView";
        case EventName::GameViewToGameView:
            return "GameViewToGameView";
        case EventName::GameViewToSettleView:
            return "GameViewToSettleView";
        case EventName::SettleViewToMainView:
            return "SettleViewToMainView";
        case EventName::ShootHead:
            return "ShootHead";
        case EventName::ShootBody:
            return "ShootBody";
        case EventName::ShootFinish:
            return "ShootFinish";
        case EventName::ShootFail:
            return "ShootFail";
        case EventName::ShootLeading:
            return "ShootLeading";
    }
    // The fixed underlying type lets a cast hold any 32-bit value, so 42 comes out as "42".
    return std::to_string(static_cast<std::int32_t>(name));
}

}  // namespace canopy
