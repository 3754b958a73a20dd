#pragma once
// A shared instance per type, made with T's default constructor and initialised with T::Init() on
// first access: the process singleton of a type that needs an initialisation step. First access from
// several threads at once still makes and initialises exactly one; nothing ever clears it, the reset
// registry included.
#include <type_traits>

#include "platform/process/ProcessSingleton.h"

namespace canopy {

// What a Singleton's type provides: Init, run once right after the shared instance is made.
class InitAbleObject {
public:
    virtual ~InitAbleObject() = default;
    virtual void Init() = 0;
};

template <class T>
class Singleton {
public:
    static T& Instance() {
        static_assert(std::is_base_of_v<InitAbleObject, T>, "Singleton<T> needs T to be an InitAbleObject");
        return ProcessSingleton<T, SingletonReset::Kept, &Singleton::MakeInitialised>::Get();
    }

private:
    static T* MakeInitialised() {
        T* made = new T();
        made->Init();
        return made;
    }
};

}  // namespace canopy
