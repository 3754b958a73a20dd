#include "events/OneDelayCall.h"

#include <utility>

namespace canopy {

void OneDelayCall::Update(float deltaTime) {
    if (IsRemoved || !DelayTime) {
        return;
    }
    DelayTime->Update(deltaTime);
    if (!DelayTime->IsColdDown()) {
        return;
    }
    // Marked removed and emptied before the call runs: a call that throws is not run again on every
    // later frame, and one that tears down its carrier leaves nothing of this entry to be touched.
    Call run = std::move(call);
    call = nullptr;
    DelayTime.reset();
    IsRemoved = true;
    if (run) {
        run();
    }
}

void OneDelayCall::Invoke() {
    if (call) {
        call();
    }
}

}  // namespace canopy
