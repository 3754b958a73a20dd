#pragma once
// A value a component keeps for itself and a copy of the component does not inherit: copying or
// assigning gives a fresh T{}. Drawing caches hold it, since what they kept was made for the
// original's transform, and a copy has another one.
namespace canopy {

template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied& other) {
        if (this != &other) {
            value_ = T{};
        }
        return *this;
    }

    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace canopy
