/*
 * Keeps delayed calls in pending_ and, on each Run, moves those that have fallen due into due_,
 * sorts them and calls them. Called code may add or cancel calls meanwhile: additions go to
 * pending_, and cancelling only blanks a target, so the batch is never resized under the loop.
 * Blanked entries in pending_ are swept out by a later Run.
 */
#include "platform/core/InvokeQueue.h"

#include <algorithm>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/StepGuard.h"

namespace canopy::detail {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; compare with slack
}

void InvokeQueue::Add(Behaviour& target, std::string_view method, Call call, double due, double repeat) {
    pending_.push_back(
        {Ref<Behaviour>(&target), std::string(method), std::move(call), due, repeat, order_++});
}

void InvokeQueue::Cancel(const Behaviour& target) {
    for (auto* list : {&pending_, &due_}) {
        for (auto& call : *list) {
            if (call.target == &target) {
                call.target.Reset();
            }
        }
    }
}

void InvokeQueue::Cancel(const Behaviour& target, std::string_view method) {
    for (auto* list : {&pending_, &due_}) {
        for (auto& call : *list) {
            if (call.target == &target && call.method == method) {
                call.target.Reset();
            }
        }
    }
}

// Looks at pending_ alone, so a call in the batch now running does not count; a repeating one
// counts again once it is requeued.
bool InvokeQueue::IsInvoking(const Behaviour& target, std::string_view method) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& call) {
        return call.target.get() == &target && call.method == method;
    });
}

void InvokeQueue::Run(double now) {
    if (pending_.empty()) {
        return;
    }
    // A call due at 0.5 still runs when the summed time reads 0.4999995, since the slack lifts it
    // to 0.5000005.
    now += kTimeEpsilon;
    due_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->target == nullptr) {
            it = pending_.erase(it);
        } else if (it->due <= now) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (std::size_t i = 0; i < due_.size(); ++i) {
        Behaviour* target = due_[i].target.get();
        if (target == nullptr) {
            continue;  // cancelled or destroyed by an earlier call of this batch
        }
        const std::string method = due_[i].method;
        const Call call = due_[i].call;
        const double repeat = due_[i].repeat;
        const double due = due_[i].due;
        Guard(*target, method.c_str(), [&] { call(*target); });
        // Checked again because the call may have cancelled itself or destroyed its target. The
        // next time is counted from `due`, not `now`, so lateness does not add up: due 1.0, repeat
        // 0.5, run at 1.02 gives 1.5. A late repeat catches up by one call per Run, and a repeat
        // of 0 still moves on by 0.0001.
        if (repeat >= 0 && due_[i].target != nullptr) {
            pending_.push_back(
                {due_[i].target, method, call, due + std::max(repeat, 1e-4), repeat, order_++});
        }
    }
    due_.clear();
}

}  // namespace canopy::detail
