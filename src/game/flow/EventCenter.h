#pragma once
// The game's publish/subscribe bus, keyed by EventName. A static facility: no instance, no start-up,
// no shutdown; its table lives from program start to program end. Main thread only, no locks.
//
// Each event holds one chain of one exact signature (CallBack<> or CallBack<T, ...> with particular
// argument types). Adding, removing or broadcasting with a different signature fails with a
// std::runtime_error carrying one of the fixed messages below, and changes nothing.
//
// Broadcast takes its argument types explicitly, so they are matched exactly and never deduced
// from the arguments: Broadcast(EventName::ShootHead) or Broadcast<int>(EventName::ShootHead, 3).
#include <any>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/flow/CallBack.h"
#include "game/flow/EventName.h"

namespace canopy {

class EventCenter {
public:
    static constexpr const char* kAddWrongType = "尝试为事件添加不同类型的委托";
    static constexpr const char* kRemoveNoChain = "移除监听错误：事件没有对应的委托";
    // "{0}" stands for the event's member name.
    static constexpr const char* kBroadcastWrongType = "广播事件错误：事件{0}对应委托具有不同的类型";

    // Appends `callBack` to the event's chain (twice added, twice called). The callback must not be
    // empty.
    template <class... Args>
    static void AddListener(EventName eventType, const CallBack<Args...>& callBack) {
        OnListenerAdding(eventType, callBack);
        Entry& entry = Table()[eventType];
        const CallBack<Args...>* present = std::any_cast<CallBack<Args...>>(&entry.chain);
        CallBack<Args...> joined =
            present != nullptr ? CallBack<Args...>::Join(*present, callBack) : callBack;
        entry.size = joined.size();
        entry.chain = std::move(joined);
    }

    // Takes the last equal occurrence of `callBack` out of the event's chain; the event is forgotten
    // once its chain is empty. An event without an entry is left alone.
    template <class... Args>
    static void RemoveListener(EventName eventType, const CallBack<Args...>& callBack) {
        auto it = Table().find(eventType);
        if (it == Table().end()) {
            return;
        }
        OnListenerRemoving(eventType, callBack);
        const auto& present = std::any_cast<const CallBack<Args...>&>(it->second.chain);
        CallBack<Args...> rest = CallBack<Args...>::Remove(present, callBack);
        it->second.size = rest.size();
        if (rest.empty()) {
            it->second.chain.reset();
        } else {
            it->second.chain = std::move(rest);
        }
        OnListenerRemoved(eventType);
    }

    // Calls the event's chain as it stood when the broadcast began; listeners added or removed by a
    // callable take effect from the next broadcast. An event nobody hears is not an error.
    template <class... Args>
    static void Broadcast(EventName eventType, std::type_identity_t<Args>... args) {
        auto it = Table().find(eventType);
        if (it == Table().end()) {
            return;
        }
        const auto* present = std::any_cast<CallBack<Args...>>(&it->second.chain);
        if (present == nullptr || present->empty()) {
            throw std::runtime_error(BroadcastMessage(eventType));
        }
        const CallBack<Args...> chain = *present;  // a value: later changes to the entry don't reach it
        chain.Invoke(args...);
    }

    // The check before adding: makes the entry (holding no chain) when absent; fails when the entry
    // holds a chain of another signature.
    template <class... Args>
    static void OnListenerAdding(EventName eventType, const CallBack<Args...>& callBack) {
        (void)callBack;
        const std::any& chain = Table()[eventType].chain;
        if (chain.has_value() && chain.type() != typeid(CallBack<Args...>)) {
            throw std::runtime_error(kAddWrongType);
        }
    }
    // The check before removing: the entry must hold a chain, of the callback's signature.
    template <class... Args>
    static void OnListenerRemoving(EventName eventType, const CallBack<Args...>& callBack) {
        (void)callBack;
        const std::any& chain = Table()[eventType].chain;
        if (!chain.has_value()) {
            throw std::runtime_error(kRemoveNoChain);
        }
        if (chain.type() != typeid(CallBack<Args...>)) {
            throw std::runtime_error(kAddWrongType);
        }
    }
    // The tidy-up after removing: an entry whose chain is gone is dropped.
    static void OnListenerRemoved(EventName eventType);

    // Observers, for tests and diagnostics.
    [[nodiscard]] static bool HasEntry(EventName eventType);
    // Callables in the event's chain (0 without an entry).
    [[nodiscard]] static std::size_t ListenerCount(EventName eventType);
    // Forgets every subscription. The game never calls it (its subscriptions last the whole run);
    // tests use it to start from an empty table.
    static void Reset();

    [[nodiscard]] static std::string BroadcastMessage(EventName eventType);

private:
    struct Entry {
        std::any chain;        // a CallBack<...>; no value only inside AddListener before the first join
        std::size_t size = 0;  // callables in `chain`, kept so observers need not know the signature
    };
    // m_EventTable
    static std::map<EventName, Entry>& Table();
};

}  // namespace canopy
