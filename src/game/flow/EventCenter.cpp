/*
 * Keeps the one table behind the header's templates and the parts of the bus that need no
 * signature; RemoveListener empties an entry's chain first and then comes here to have the entry
 * erased.
 */
#include "game/flow/EventCenter.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

std::map<EventName, EventCenter::Entry>& EventCenter::Table() {
    // Built on the first call, so a subscription made during static initialisation already finds a
    // table.
    static std::map<EventName, Entry> m_EventTable;
    static const bool registered = ResetRegistry::Add("EventCenter", [] { m_EventTable.clear(); });
    (void)registered;
    return m_EventTable;
}

void EventCenter::OnListenerRemoved(EventName eventType) {
    auto it = Table().find(eventType);
    if (it != Table().end() && !it->second.chain.has_value()) {
        Table().erase(it);
    }
}

bool EventCenter::HasEntry(EventName eventType) {
    return Table().count(eventType) != 0;
}

std::size_t EventCenter::ListenerCount(EventName eventType) {
    auto it = Table().find(eventType);
    return it == Table().end() ? 0 : it->second.size;
}

void EventCenter::Reset() {
    Table().clear();
}

std::string EventCenter::BroadcastMessage(EventName eventType) {
    std::string message = kBroadcastWrongType;
    const std::string placeholder = "{0}";
    // kBroadcastWrongType must keep its "{0}": without it find gives npos and replace throws
    // std::out_of_range.
    message.replace(message.find(placeholder), placeholder.size(), EventNameToString(eventType));
    return message;
}

}  // namespace canopy
