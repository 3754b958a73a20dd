#pragma once
// The one instance of a service class for the whole process (the tables, the progress store, the
// dispatchers, the caches, the socket clients): made on first use, reached from anywhere through the
// class's own accessor, which the class keeps under the name its callers know:
//
//     DataManager& DataManager::instance() { return ProcessSingleton<DataManager>::Get(); }
//
// The instance is made by `Make` (T's default constructor unless given), under a lock, so a first use
// from several threads at once still makes one; a `Make` that throws keeps nothing and the next use
// tries again. It is never destroyed at exit, as threads of its own or other statics may still use it
// while static destructors run.
//
// `Reset` says what the reset registry does with it: `Fresh` drops it, and the next use makes a new one
// (state a program start would not find); `Kept` leaves it (a service that owns threads, or data the
// same for every run) and the class says why beside its accessor.
//
// Components that live in a scene and are reached as "the" instance use LiveInstance instead.
#include <atomic>
#include <mutex>
#include <typeinfo>

#include "platform/process/ResetRegistry.h"

namespace canopy {

// What the reset registry does with a process singleton (`Reset` above).
enum class SingletonReset { Fresh, Kept };

template <class T>
T* MakeByDefault() {
    return new T();
}

template <class T, SingletonReset Reset = SingletonReset::Fresh, T* (*Make)() = &MakeByDefault<T>>
class ProcessSingleton {
public:
    static T& Get() {
        if (T* made = instance_.load(std::memory_order_acquire)) {
            return *made;
        }
        return Made();
    }

    // The instance if one is made, without making one.
    static T* IfMade() { return instance_.load(std::memory_order_acquire); }

private:
    static T& Made() {
        std::lock_guard lock(mutex_);
        if (T* made = instance_.load(std::memory_order_relaxed)) {
            return *made;
        }
        T* made = Make();
        if constexpr (Reset == SingletonReset::Fresh) {
            static const bool registered = ResetRegistry::Add(typeid(T).name(), &Drop);
            (void)registered;
        }
        instance_.store(made, std::memory_order_release);
        return *made;
    }

    static void Drop() {
        std::lock_guard lock(mutex_);
        delete instance_.exchange(nullptr, std::memory_order_acq_rel);
    }

    // process-lifetime: the place of the instance; a Fresh one registers Drop on first use
    static inline std::atomic<T*> instance_{nullptr};
    // process-lifetime: guards the making and the dropping
    static inline std::mutex mutex_;
};

}  // namespace canopy
