/*
 * Filters a message by its channel, puts the channel's name in front and passes the finished line
 * to the debug log. A message on an inactive channel returns before any text is built.
 */
#include "scene/log/Trace.h"

#include <algorithm>

#include "platform/log/Debug.h"

namespace canopy {

std::string Trace::ChannelName(CHANNEL channel) {
    switch (channel) {
        case CHANNEL::NORMAL:
            return "NORMAL";
        case CHANNEL::FIGHTING:
            return "FIGHTING";
        case CHANNEL::HTTP:
            return "HTTP";
        case CHANNEL::UI:
            return "UI";
        case CHANNEL::IO:
            return "IO";
        case CHANNEL::INTEGRATION:
            return "INTEGRATION";
        case CHANNEL::DYNAMIC_DATACONFIG:
            return "DYNAMIC_DATACONFIG";
    }
    return std::to_string(static_cast<int>(channel));
}

void Trace::trace(std::string_view msg, CHANNEL channel) {
    // An empty list silences every channel.
    if (std::find(ACTIVE_CHANNEL.begin(), ACTIVE_CHANNEL.end(), channel) == ACTIVE_CHANNEL.end()) {
        return;
    }
    // Message "ready" on IO becomes "[IO]", a tab, then "ready".
    std::string line = "[";
    line += ChannelName(channel);
    line += "]\t";
    line += msg;
    Debug::Log(line);
}

}  // namespace canopy
