#pragma once
// The bus's callback type: a chain of one or more callables, called in the order they were joined.
// CallBack<> takes no arguments (all the game uses); CallBack<T>, ..., CallBack<T, X, Y, Z, W> take
// one to five. A chain is a value: Join and Remove return a new chain and leave their operands as
// they were, so a broadcast holding a chain is never disturbed by listeners changing meanwhile.
//
// Two callables are equal when they call the same method on the same object (or the same free
// function): bind (object, member function) pairs with Bind, free functions with From. A lambda
// from FromLambda equals only its own copies, so it can still be removed through a kept copy.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"

namespace canopy {

template <class... Args>
class CallBack {
    static_assert(sizeof...(Args) <= 5, "the bus's callbacks take at most five arguments");

public:
    using Callable = Callback<Args...>;

    // The empty chain; the bus never stores one for long (see EventCenter).
    CallBack() = default;
    // A chain of one callable; an empty callable gives the empty chain.
    CallBack(Callable callable) {  // NOLINT(google-explicit-constructor): a callable is a chain of one
        if (callable) {
            list_.push_back(std::move(callable));
        }
    }

    template <class T>
    static CallBack Bind(T* object, void (T::*method)(Args...)) {
        return CallBack(Callable::Bind(object, method));
    }
    template <class T>
    static CallBack Bind(const T* object, void (T::*method)(Args...) const) {
        return CallBack(Callable::Bind(object, method));
    }
    static CallBack From(void (*function)(Args...)) { return CallBack(Callable::From(function)); }
    template <class F>
    static CallBack FromLambda(F f) {
        return CallBack(Callable::FromLambda(std::move(f)));
    }

    // `a` followed by every callable of `b`; equal callables already in `a` stay (they run twice).
    [[nodiscard]] static CallBack Join(const CallBack& a, const CallBack& b) {
        CallBack joined = a;
        joined.list_.insert(joined.list_.end(), b.list_.begin(), b.list_.end());
        return joined;
    }
    // `a` without the last occurrence of `b`'s callables as one consecutive run (for a single
    // callable: its last equal occurrence). `a` unchanged when the run does not occur in it.
    [[nodiscard]] static CallBack Remove(const CallBack& a, const CallBack& b) {
        CallBack result = a;
        const std::size_t n = b.list_.size();
        if (n == 0 || n > a.list_.size()) {
            return result;
        }
        for (std::size_t start = a.list_.size() - n + 1; start-- > 0;) {
            bool match = true;
            for (std::size_t k = 0; k < n && match; ++k) {
                match = a.list_[start + k] == b.list_[k];
            }
            if (match) {
                result.list_.erase(result.list_.begin() + static_cast<std::ptrdiff_t>(start),
                                   result.list_.begin() + static_cast<std::ptrdiff_t>(start + n));
                return result;
            }
        }
        return result;
    }

    // Calls every callable in joining order. A callable that throws stops the chain there.
    void Invoke(Args... args) const {
        for (const Callable& c : list_) {
            c(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    [[nodiscard]] bool empty() const { return list_.empty(); }
    explicit operator bool() const { return !list_.empty(); }
    [[nodiscard]] std::size_t size() const { return list_.size(); }
    [[nodiscard]] const std::vector<Callable>& callables() const { return list_; }

    // Chains are equal when they hold equal callables in the same order.
    bool operator==(const CallBack& o) const { return list_ == o.list_; }

private:
    std::vector<Callable> list_;
};

}  // namespace canopy
