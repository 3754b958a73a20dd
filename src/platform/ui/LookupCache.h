#pragma once
// A value found by looking at an object's tree (a component on this object or its parent, whether a
// canvas is a root one), kept until that tree changes: its hierarchy or any of its objects' lists of
// components. Changes in other trees leave it.
// A copy starts empty: it belongs to another object, which looks for itself.
#include <cstdint>

#include "platform/core/GameObject.h"

namespace canopy {

template <class T>
class LookupCache {
public:
    LookupCache() = default;
    LookupCache(const LookupCache&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): only forgets the value, found again at the next Get
    LookupCache& operator=(const LookupCache&) {
        valid_ = false;
        return *this;
    }

    // The kept value, or `find()` when the tree of `owner` changed since it was found.
    template <class Find>
    const T& Get(const GameObject& owner, Find&& find) const {
        if (valid_ && version_ == GameObject::hierarchyVersion()) {
            return value_;
        }
        return Refresh(owner, find);
    }

    // The kept value while nothing changed since it was found, else nullptr (then Get finds it):
    // for an inline fast path in front of an out-of-line Get.
    [[nodiscard]] const T* Kept() const {
        return valid_ && version_ == GameObject::hierarchyVersion() ? &value_ : nullptr;
    }

private:
    // Out of line, so that the kept path (read many times a frame by the layout) stays a few loads.
    template <class Find>
    [[gnu::noinline]] const T& Refresh(const GameObject& owner, Find& find) const {
        const GameObject& root = owner.root();
        if (!valid_ || root_ != &root || treeVersion_ != root.treeVersion()) {
            value_ = find();
            root_ = &root;
            treeVersion_ = root.treeVersion();
            valid_ = true;
        }
        version_ = GameObject::hierarchyVersion();
        return value_;
    }

    mutable T value_{};
    mutable std::uint64_t version_ = 0;
    mutable const GameObject* root_ = nullptr;  // compared, never followed
    mutable std::uint64_t treeVersion_ = 0;
    mutable bool valid_ = false;
};

}  // namespace canopy
