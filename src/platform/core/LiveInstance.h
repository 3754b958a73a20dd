#pragma once
// The one live instance of a component class that other threads reach (the main-thread queue, the
// on-screen log, the response dispatcher). The main thread claims the place when the component
// starts and gives it up when the component is destroyed; any thread reaches the instance through a
// Lease, which holds the place's lock while it lives, so the instance is not destroyed while another
// thread uses it: its destruction waits for the lease. A lease is for one short call. The lock is
// recursive, so a thread may take a second lease while it holds one (the log posting to the queue);
// a lease held on the main thread itself does not stop that thread from destroying the instance.
#include <cstddef>
#include <mutex>

#include "platform/core/GameObject.h"

namespace canopy {

template <class T>
class LiveInstance {
public:
    // The live instance, held for as long as the lease lives; empty when none is live.
    class Lease {
    public:
        [[nodiscard]] T* get() const { return live_; }
        T* operator->() const { return live_; }
        T& operator*() const { return *live_; }
        explicit operator bool() const { return live_ != nullptr; }
        friend bool operator==(const Lease& lease, const T* instance) { return lease.live_ == instance; }
        friend bool operator==(const Lease& lease, std::nullptr_t) { return lease.live_ == nullptr; }

    private:
        friend class LiveInstance;
        // The lock is taken before the place is read (members are set in declaration order).
        Lease(std::recursive_mutex& mutex, T* const& place) : lock_(mutex), live_(place) {}
        std::unique_lock<std::recursive_mutex> lock_;
        T* live_;
    };

    // The place of class T for the whole process.
    static LiveInstance& Shared() {
        // process-lifetime: claimed and released by the live component itself
        static LiveInstance place;
        return place;
    }

    // Main thread. `candidate` takes the place unless another instance holds it; true when
    // `candidate` is the live one afterwards.
    bool Claim(T& candidate) {
        std::lock_guard lock(mutex_);
        if (live_ != nullptr && live_ != &candidate) {
            return false;
        }
        live_ = &candidate;
        return true;
    }
    // Main thread, for a component singleton when first enabled: the first instance claims the place
    // and keeps its object across scene loads; a later one destroys its own object. True when
    // `candidate` is the live one.
    bool ClaimOrStandDown(T& candidate) {
        if (!Claim(candidate)) {
            Object::Destroy(candidate.gameObject());
            return false;
        }
        Object::DontDestroyOnLoad(candidate.gameObject());
        return true;
    }
    // Main thread. `candidate` takes the place from whoever holds it.
    void Replace(T& candidate) {
        std::lock_guard lock(mutex_);
        live_ = &candidate;
    }
    // Main thread. Gives the place up when `leaving` holds it; waits for the leases of other threads.
    void Release(const T& leaving) {
        std::lock_guard lock(mutex_);
        if (live_ == &leaving) {
            live_ = nullptr;
        }
    }
    // Any thread.
    [[nodiscard]] Lease Hold() { return Lease(mutex_, live_); }

private:
    std::recursive_mutex mutex_;
    T* live_ = nullptr;
};

}  // namespace canopy
