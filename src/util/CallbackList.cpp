/*
 * Holds callbacks in a shared, never-modified vector. Add, Remove and Clear keep the mutex from
 * reading list_ to replacing it, so concurrent changes cannot overwrite one another. Readers lock
 * only while Snapshot copies the pointer, then work on that copy.
 */
#include "util/CallbackList.h"

#include <algorithm>
#include <utility>

namespace canopy {

std::shared_ptr<const CallbackList::List> CallbackList::Snapshot() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return list_;
}

void CallbackList::Add(Entry callback) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    next->push_back(std::move(callback));
    list_ = std::move(next);
}

bool CallbackList::Remove(const Entry& callback) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find(list_->rbegin(), list_->rend(), callback);
    if (found == list_->rend()) {
        return false;
    }
    auto next = std::make_shared<List>(*list_);
    // Turns the reverse iterator into a forward index: with three entries and the match at index
    // 1, the distance to rend is 2, minus 1 gives 1.
    next->erase(next->begin() + (std::distance(found, list_->rend()) - 1));
    list_ = std::move(next);
    return true;
}

void CallbackList::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    list_ = std::make_shared<const List>();
}

void CallbackList::Tell() const {
    // The snapshot keeps its list alive even if the list is replaced meanwhile.
    const std::shared_ptr<const List> snapshot = Snapshot();
    for (const Entry& callback : *snapshot) {
        // No lock is held here, so a callback may call Add or Remove without deadlocking.
        callback();
    }
}

std::size_t CallbackList::size() const {
    return Snapshot()->size();
}

bool CallbackList::Contains(const Entry& callback) const {
    const auto snapshot = Snapshot();
    return std::find(snapshot->begin(), snapshot->end(), callback) != snapshot->end();
}

}  // namespace canopy
