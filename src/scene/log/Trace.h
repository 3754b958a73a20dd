#pragma once
// Channel-tagged lines on the engine's debug log: "[" channel "]\t" message, written only when the
// channel is among ACTIVE_CHANNEL. Holds no state beyond that list (set at start-up), so it may be
// called from any thread that may write the debug log.
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/ResetRegistry.h"

namespace canopy {

class Trace {
public:
    enum class CHANNEL {
        NORMAL = 0,
        FIGHTING = 1,
        HTTP = 2,
        UI = 3,
        IO = 4,
        INTEGRATION = 5,
        DYNAMIC_DATACONFIG = 6,
    };

    // The seven channels, in order.
    [[nodiscard]] static std::vector<CHANNEL> AllChannels() {
        return {CHANNEL::NORMAL,      CHANNEL::FIGHTING,          CHANNEL::HTTP, CHANNEL::UI, CHANNEL::IO,
                CHANNEL::INTEGRATION, CHANNEL::DYNAMIC_DATACONFIG};
    }

    // The channels that are logged; all seven, in order.
    static inline std::vector<CHANNEL> ACTIVE_CHANNEL = AllChannels();

    static void trace(std::string_view msg, CHANNEL channel = CHANNEL::NORMAL);

    // "NORMAL", "IO", ...; the decimal value for a value outside the list.
    [[nodiscard]] static std::string ChannelName(CHANNEL channel);

private:
    static inline const bool channelsReset_ =
        ResetRegistry::Add("Trace", [] { ACTIVE_CHANNEL = AllChannels(); });
};

}  // namespace canopy
