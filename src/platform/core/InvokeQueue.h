#pragma once
// Calls by method name that are due later (Behaviour::Invoke, InvokeRepeating), called in the
// frame's delayed-call step in the order they fall due (the order they were asked for on a tie).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace canopy {
class Behaviour;
}

namespace canopy::detail {

class InvokeQueue {
public:
    using Call = std::function<void(Behaviour&)>;

    // `call` is what `method` names on `target`; due at scaled time `due`, then every `repeat`
    // seconds when `repeat` is not negative.
    void Add(Behaviour& target, std::string_view method, Call call, double due, double repeat);
    // Drops the target's pending calls (of one method), the batch being called included.
    void Cancel(const Behaviour& target);
    void Cancel(const Behaviour& target, std::string_view method);
    [[nodiscard]] bool IsInvoking(const Behaviour& target, std::string_view method) const;
    // Calls everything due at scaled time `now`.
    void Run(double now);

private:
    struct Pending {
        Ref<Behaviour> target;
        std::string method;
        Call call;
        double due;
        double repeat;  // < 0: once
        std::uint64_t order;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> due_;  // the batch being called; Cancel reaches it too
    std::uint64_t order_ = 0;
};

}  // namespace canopy::detail
