#pragma once
// A list of parameterless callbacks that may be added to and removed from on any thread while it is
// being told on another. Changes replace the whole list (copy on write under a short lock), and
// telling walks the snapshot it took at its start, so a callback that adds or removes callbacks, or
// another thread doing so, never disturbs a telling in progress. Telling itself holds no lock.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Delegate.h"

namespace canopy {

class CallbackList {
public:
    using Entry = Callback<>;

    void Add(Entry callback);
    // Removes the last entry equal to `callback` (same method on the same object); false when none.
    bool Remove(const Entry& callback);
    void Clear();
    // Calls the list as it stood when the telling began.
    void Tell() const;

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool Contains(const Entry& callback) const;

    CallbackList& operator+=(Entry callback) {
        Add(std::move(callback));
        return *this;
    }
    CallbackList& operator-=(const Entry& callback) {
        Remove(callback);
        return *this;
    }

private:
    using List = std::vector<Entry>;
    [[nodiscard]] std::shared_ptr<const List> Snapshot() const;

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

}  // namespace canopy
