#pragma once
// A multicast event the connections raise on their worker threads. Adding and removing replace the
// whole handler list under a lock, so they are safe from any thread, and a raise calls the list as it
// stood when the raise began (a handler may remove itself or others meanwhile).
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"

namespace canopy {

template <class... Args>
class SocketEvent {
public:
    using Handler = Callback<Args...>;

    void Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->push_back(std::move(handler));
        list_ = std::move(next);
    }
    // Removes the last entry equal to `handler`; false when there was none.
    bool Remove(const Handler& handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (*it == handler) {
                next->erase(std::next(it).base());
                list_ = std::move(next);
                return true;
            }
        }
        return false;
    }
    SocketEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    SocketEvent& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    [[nodiscard]] bool HasSubscribers() const { return !Snapshot()->empty(); }
    void Invoke(Args... args) const {
        const auto list = Snapshot();
        for (const Handler& h : *list) {
            h(args...);
        }
    }

private:
    [[nodiscard]] std::shared_ptr<const std::vector<Handler>> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Handler>> list_ = std::make_shared<const std::vector<Handler>>();
};

}  // namespace canopy
