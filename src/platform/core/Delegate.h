#pragma once
// Callbacks with identity, for multicast lists that must find and remove "the same method on the same
// object" (as the event bus and completion events do). Bind (object, member function) pairs or free
// functions; a lambda is equal only to copies of the callback made from it. A method bound on a scene
// object can be moved to another object of the same class (the object's copy, when a tree is copied).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace canopy {

class Object;

namespace detail {
// One counter for every callback type, so two lambdas never share an identity.
inline std::uint64_t NextCallbackId() {
    // process-lifetime: identities stay unique for the whole process
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
}  // namespace detail

// A callable with an identity: copies compare equal, and two bindings of the same method on the
// same object compare equal, so a multicast list can remove the one it was given. Empty by default;
// an object the callback was bound on must outlive its calls.
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T>
    static Callback Bind(T* object, void (T::*method)(Args...)) {
        Callback cb;
        cb.fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        cb.SetIdentity(object, method, typeid(T));
        cb.SetOwner<T, decltype(method)>(object);
        return cb;
    }
    template <class T>
    static Callback Bind(const T* object, void (T::*method)(Args...) const) {
        Callback cb;
        cb.fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        cb.SetIdentity(object, method, typeid(T));
        cb.SetOwner<T, decltype(method)>(object);
        return cb;
    }
    static Callback From(void (*function)(Args...)) {
        Callback cb;
        cb.fn_ = function;
        cb.SetIdentity(nullptr, function, typeid(void));
        return cb;
    }
    // A callback from any callable. Its identity is fresh: it equals only its own copies.
    template <class F>
    static Callback FromLambda(F f) {
        Callback cb;
        cb.fn_ = std::move(f);
        cb.lambdaId_ = detail::NextCallbackId();
        return cb;
    }

    void operator()(Args... args) const {
        if (!fn_) {
            throw std::bad_function_call();
        }
        fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    [[nodiscard]] const void* target() const { return target_; }
    // The scene object whose method this is; nullptr for a free function, a lambda, or a method of
    // anything else.
    [[nodiscard]] const Object* owner() const { return owner_; }
    // The same method bound on `other`, which must be an object of the owner's class (a copy of
    // the owner); a callback without an owner comes back unchanged.
    [[nodiscard]] Callback BoundOn(Object& other) const {
        return rebind_ != nullptr ? rebind_(*this, other) : *this;
    }

    bool operator==(const Callback& o) const {
        if (lambdaId_ != 0 || o.lambdaId_ != 0) {
            return lambdaId_ == o.lambdaId_;
        }
        return target_ == o.target_ && type_ == o.type_ && method_ == o.method_ &&
               static_cast<bool>(fn_) == static_cast<bool>(o.fn_);
    }

private:
    template <class P>
    void SetIdentity(const void* target, P method, const std::type_info& type) {
        static_assert(sizeof(P) <= sizeof(method_), "member pointer larger than expected");
        target_ = target;
        type_ = std::type_index(type);
        method_.fill(0);
        std::memcpy(method_.data(), &method, sizeof(P));
    }

    template <class T, class M, class P>
    void SetOwner(P* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            owner_ = object;
            rebind_ = &Rebind<T, M>;
        }
    }
    template <class T, class M>
    static Callback Rebind(const Callback& self, Object& other) {
        auto* object = dynamic_cast<T*>(&other);
        if (object == nullptr) {
            return self;
        }
        M method;
        std::memcpy(&method, self.method_.data(), sizeof(M));
        return Bind(object, method);
    }

    std::function<void(Args...)> fn_;
    const Object* owner_ = nullptr;
    Callback (*rebind_)(const Callback&, Object&) = nullptr;
    const void* target_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    std::array<unsigned char, 16> method_{};
    std::uint64_t lambdaId_ = 0;
};

// An ordered list of callbacks. Invoke calls the list as it stood when the call began, so handlers
// may add or remove handlers while it runs.
template <class... Args>
class MulticastDelegate {
public:
    void Add(Callback<Args...> cb) { list_.push_back(std::move(cb)); }
    // Removes the last occurrence equal to `cb`; false when there was none.
    bool Remove(const Callback<Args...>& cb) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            if (*it == cb) {
                list_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    // Puts `to` in the place of every callback equal to `from` (a copied object binding to itself
    // what its original had bound); false when there was none.
    bool Replace(const Callback<Args...>& from, const Callback<Args...>& to) {
        bool found = false;
        for (auto& cb : list_) {
            if (cb == from) {
                cb = to;
                found = true;
            }
        }
        return found;
    }
    MulticastDelegate& operator+=(Callback<Args...> cb) {
        Add(std::move(cb));
        return *this;
    }
    MulticastDelegate& operator-=(const Callback<Args...>& cb) {
        Remove(cb);
        return *this;
    }
    void Invoke(Args... args) const {
        const std::vector<Callback<Args...>> snapshot = list_;
        for (const auto& cb : snapshot) {
            cb(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }
    [[nodiscard]] bool Contains(const Callback<Args...>& cb) const {
        return std::find(list_.begin(), list_.end(), cb) != list_.end();
    }
    [[nodiscard]] std::size_t size() const { return list_.size(); }
    [[nodiscard]] bool empty() const { return list_.empty(); }
    void Clear() { list_.clear(); }
    [[nodiscard]] const std::vector<Callback<Args...>>& callbacks() const { return list_; }

private:
    std::vector<Callback<Args...>> list_;
};

}  // namespace canopy
