/*
 * Drains a queue of steps from the front and finishes the whole object once the queue is empty.
 */
#include "events/Progress.h"

#include "platform/core/GameObject.h"

namespace canopy {

void Progress::Update() {
    while (!stepList.empty()) {
        GameProgressStep& step = *stepList.front();
        if (!step.IsStepOver()) {
            step.UpdateStep();
            return;
        }
        step.RunStepOver();
        // Dropped only after RunStepOver returns, so the step outlives its own handler's call.
        stepList.pop_front();
    }
    RunProgressOver();
}

void Progress::RunProgressOver() {
    if (compliteHandle) {
        compliteHandle->Invoke();
    }
    SetEnabled(false);
    Object::Destroy(gameObject());
}

}  // namespace canopy
