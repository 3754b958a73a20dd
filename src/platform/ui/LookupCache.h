#pragma once
// A value found by looking at the hierarchy (a component on this object or its parent, whether a
// canvas is a root one), kept until the hierarchy or any object's list of components changes.
// A copy starts empty: it belongs to another object, which looks for itself.
#include <cstdint>

#include "platform/core/GameObject.h"

namespace canopy {

template <class T>
class LookupCache {
public:
    LookupCache() = default;
    LookupCache(const LookupCache&) {}
    LookupCache& operator=(const LookupCache&) {
        valid_ = false;
        return *this;
    }

    // The kept value, or `find()` when the hierarchy changed since it was found.
    template <class Find>
    const T& Get(Find&& find) const {
        if (valid_ && version_ == GameObject::hierarchyVersion()) {
            return value_;
        }
        return Refresh(find);
    }

private:
    // Out of line, so that the kept path (read many times a frame by the layout) stays a few loads.
    template <class Find>
    [[gnu::noinline]] const T& Refresh(Find& find) const {
        value_ = find();
        version_ = GameObject::hierarchyVersion();
        valid_ = true;
        return value_;
    }

    mutable T value_{};
    mutable std::uint64_t version_ = 0;
    mutable bool valid_ = false;
};

}  // namespace canopy
