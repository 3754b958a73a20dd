/*
 * Keeps handlers in per-key lists and calls them synchronously on the sender's stack. The four
 * send functions differ only in the GameHandler::Invoke overload they pass to Walk, which does the
 * lookup, the iteration and the check for changes. Adding and removing bump the list's version,
 * and Walk compares it after each call, so a handler that changes the list under the key being
 * sent ends that send with an exception.
 */
#include "events/EventDispacher.h"

#include <algorithm>
#include <utility>
#include "platform/process/ProcessSingleton.h"

namespace canopy {

EventDispacher& EventDispacher::GetInstance() {
    return ProcessSingleton<EventDispacher>::Get();
}

void EventDispacher::addListener(const std::string& eventKey, std::shared_ptr<GameHandler> handle) {
    HandlerList& list = eventHandleMap[eventKey];
    list.handlers.push_back(std::move(handle));
    ++list.version;
}

void EventDispacher::removeListener(const std::string& eventKey, const GameHandler& handle) {
    auto it = eventHandleMap.find(eventKey);
    if (it == eventHandleMap.end()) {
        return;
    }
    auto& handlers = it->second.handlers;
    const auto before = handlers.size();
    // Matches by address alone, since erasing may release the last owner of `handle`; don't read
    // `handle` after this. The remaining handlers keep their order.
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const std::shared_ptr<GameHandler>& h) { return h.get() == &handle; }),
                   handlers.end());
    // Removing a handler that isn't listed leaves the version alone, so it doesn't abort a running
    // send.
    if (handlers.size() != before) {
        ++it->second.version;
    }
}

template <class Call>
void EventDispacher::Walk(const std::string& eventKey, Call&& call) {
    // Uses find rather than operator[], so sending an unknown key doesn't create a list for it.
    auto it = eventHandleMap.find(eventKey);
    if (it == eventHandleMap.end()) {
        return;
    }
    HandlerList& list = it->second;
    // A size check would miss a handler that removes and re-adds itself: the size stays 1, but the
    // version goes from 1 to 3.
    const std::uint64_t version = list.version;
    for (std::size_t i = 0; i < list.handlers.size(); ++i) {
        // Hold the handler: it may take itself out of the list while it runs.
        std::shared_ptr<GameHandler> handler = list.handlers[i];
        if (handler) {
            call(*handler);
        }
        if (list.version != version) {
            throw ListModifiedError("EventDispacher: the handler list of \"" + eventKey +
                                    "\" was modified during its send");
        }
    }
}

void EventDispacher::send(const std::string& eventKey) {
    Walk(eventKey, [](const GameHandler& h) { h.Invoke(); });
}

void EventDispacher::sendWithStringPar(const std::string& eventKey, Object* obj,
                                       const std::vector<std::string>& para) {
    Walk(eventKey, [&](const GameHandler& h) { h.Invoke(obj, para); });
}

void EventDispacher::sendWithIntPar(const std::string& eventKey, Object* obj, const std::vector<int>& para) {
    Walk(eventKey, [&](const GameHandler& h) { h.Invoke(obj, para); });
}

void EventDispacher::sendWithFloatPar(const std::string& eventKey, Object* obj,
                                      const std::vector<float>& para) {
    Walk(eventKey, [&](const GameHandler& h) { h.Invoke(obj, para); });
}

std::vector<std::shared_ptr<GameHandler>> EventDispacher::handlersOf(const std::string& eventKey) const {
    auto it = eventHandleMap.find(eventKey);
    // Returns a copy that shares ownership, so later list changes don't affect it.
    return it == eventHandleMap.end() ? std::vector<std::shared_ptr<GameHandler>>{} : it->second.handlers;
}

}  // namespace canopy
