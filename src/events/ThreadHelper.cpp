#include "events/ThreadHelper.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace canopy {

ThreadHelper::Lease ThreadHelper::instance() {
    return LiveInstance<ThreadHelper>::Shared().Hold();
}

void ThreadHelper::RunInMainThread(std::function<void()> action) {
    if (Lease live = instance()) {
        live->AddRunINMainThread(std::move(action));
    }
}

void ThreadHelper::AddRunINMainThread(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actionList.push_back(std::move(action));
    isNeedCheckUpdate_ = true;
}

void ThreadHelper::AddRunINMainThreadWithMessage(std::function<void(const std::string&)> vaction,
                                                 std::string message) {
    std::lock_guard lock(mutex_);
    actionWithmessageList.emplace_back(ActionWithOnePar::Stored{}, std::move(vaction), std::move(message));
    isNeedCheckUpdate_ = true;
}

bool ThreadHelper::IsNeedCheckUpdate() const {
    std::lock_guard lock(mutex_);
    return isNeedCheckUpdate_;
}

void ThreadHelper::Start() {
    LiveInstance<ThreadHelper>::Shared().ClaimOrStandDown(*this);
}

void ThreadHelper::OnDestroy() {
    LiveInstance<ThreadHelper>::Shared().Release(*this);
}

void ThreadHelper::Update() {
    {
        std::lock_guard lock(mutex_);
        if (!isNeedCheckUpdate_) {
            return;
        }
    }
    // Entries are taken one at a time with the count read afresh, so a call posted by a running call
    // (or by another thread meanwhile) runs in this same pass. Only the entries that ran are trimmed
    // afterwards: a post that lands after the last look waits for the next frame instead of being lost.
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (ran == actionList.size()) {
                actionList.clear();
                break;
            }
            call = std::move(actionList[ran]);
        }
        ++ran;
        if (call) {
            call();
        }
    }
    ran = 0;
    for (;;) {
        std::function<void(const std::string&)> call;
        std::string message;
        {
            std::lock_guard lock(mutex_);
            if (ran == actionWithmessageList.size()) {
                actionWithmessageList.clear();
                break;
            }
            call = std::move(actionWithmessageList[ran].actionString);
            message = std::move(actionWithmessageList[ran].message);
        }
        ++ran;
        if (call) {
            call(message);
        }
    }
    std::lock_guard lock(mutex_);
    isNeedCheckUpdate_ = !actionList.empty() || !actionWithmessageList.empty();
}

}  // namespace canopy
