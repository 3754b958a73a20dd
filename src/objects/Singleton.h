#pragma once
// A shared instance per type, made with T's default constructor and initialised with T::Init() on
// first access. First access from several threads at once still makes and initialises exactly one
// (a function-local static is initialised once, the others wait for it).
#include <type_traits>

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
        static T* const instance = [] {
            T* made = new T();  // never freed: nothing ever clears the shared instance
            made->Init();
            return made;
        }();
        return *instance;
    }
};

}  // namespace canopy
