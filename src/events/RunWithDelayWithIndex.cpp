/*
 * Counts DelayTime down each frame and, once it reaches zero or less, hands mIndex to the callback
 * a single time. Calling SetDelayCallBack again while waiting replaces the callback and restarts
 * the wait.
 */
#include "events/RunWithDelayWithIndex.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

RunWithDelayWithIndex& RunWithDelayWithIndex::AddDelayCallBack(GameObject& obj, DelayCallback callback,
                                                               float vDelayTime, int vIndex) {
    auto& run = obj.AddComponent<RunWithDelayWithIndex>();
    run.SetDelayCallBack(std::move(callback), vDelayTime, vIndex);
    return run;
}

void RunWithDelayWithIndex::SetDelayCallBack(DelayCallback callback, float vDelayTime, int vIndex) {
    _callback = std::move(callback);
    DelayTime = vDelayTime;
    mIndex = vIndex;
}

void RunWithDelayWithIndex::Update() {
    if (IsDestroyPending()) {
        return;
    }
    // A delay of 0.05 with frames of 0.02 leaves 0.03, 0.01, then -0.01, so the callback runs on
    // the third frame.
    DelayTime -= Time::deltaTime;
    if (DelayTime > 0) {
        return;
    }
    // Removal is asked for before the call, so a callback that throws is not called again.
    Object::Destroy(this);
    DelayCallback call = std::move(_callback);
    _callback = nullptr;
    if (call) {
        call(mIndex);
    }
}

}  // namespace canopy
