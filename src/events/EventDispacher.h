#pragma once
// The framework's string-keyed publish/subscribe dispatcher (separate from the game's enum-keyed
// bus). Handlers are kept per key in subscription order; a key keeps its list once made. Main thread
// only: nothing here is locked.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/GameHandler.h"

namespace canopy {

class EventDispacher {
public:
    // Raised to the sender when a handler subscribes or unsubscribes under the key being sent; the
    // handlers already called stay called.
    class ListModifiedError : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    static EventDispacher& GetInstance();

    // The same handler may be added more than once; it is then called once per entry.
    void addListener(const std::string& eventKey, std::shared_ptr<GameHandler> handle);
    // Removes every entry of `handle` (by identity); the key's list stays, also when empty.
    void removeListener(const std::string& eventKey, const GameHandler& handle);

    void send(const std::string& eventKey);
    void sendWithStringPar(const std::string& eventKey, Object* obj, const std::vector<std::string>& para);
    void sendWithIntPar(const std::string& eventKey, Object* obj, const std::vector<int>& para);
    void sendWithFloatPar(const std::string& eventKey, Object* obj, const std::vector<float>& para);

    // The handlers of a key, in order (empty when the key has none).
    [[nodiscard]] std::vector<std::shared_ptr<GameHandler>> handlersOf(const std::string& eventKey) const;
    [[nodiscard]] bool hasKey(const std::string& eventKey) const {
        return eventHandleMap.count(eventKey) != 0;
    }

private:
    struct HandlerList {
        std::vector<std::shared_ptr<GameHandler>> handlers;
        std::uint64_t version = 0;  // bumped by every change, so a running send sees it
    };

    template <class Call>
    void Walk(const std::string& eventKey, Call&& call);

    // std::map keeps the other keys' lists in place while one of them gains a key mid-send.
    std::map<std::string, HandlerList> eventHandleMap;
};

}  // namespace canopy
