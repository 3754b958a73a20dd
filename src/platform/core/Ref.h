#pragma once
// Ref<T>: a weak handle to a scene object or component. It compares equal to nullptr once the object
// has been removed (Destroy at the end of its frame, or DestroyImmediate); dereferencing a dead handle
// throws MissingReferenceError instead of touching freed memory.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace canopy {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, as `Ref<T> r = nullptr;` reads
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT
    Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}                         // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.id()) {}  // NOLINT

    // The object, or nullptr when it is gone.
    [[nodiscard]] T* get() const {
        // The handle table stores Object*; T derives from Object, so this cast is exact for the type
        // the handle was made from (and its bases).
        return static_cast<T*>(detail::ResolveHandle(id_));
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& r, std::nullptr_t) { return r.get() == nullptr; }
    // Two handles are equal when they name the same live object, or when both name nothing.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const Object* a = get();
        const Object* b = other.get();
        return a == b;
    }
    bool operator==(const T* object) const { return get() == object; }

private:
    T& Checked() const {
        T* object = get();
        if (object == nullptr) {
            throw MissingReferenceError(std::string("the ") + typeid(T).name() +
                                        " behind this reference has been destroyed or was never set");
        }
        return *object;
    }

    ObjectId id_;
};

}  // namespace canopy
