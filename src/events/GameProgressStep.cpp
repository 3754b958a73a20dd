/*
 * Reports a finished step through its optional handler, using the plain Invoke().
 */
#include "events/GameProgressStep.h"

namespace canopy {

void GameProgressStep::RunStepOver() {
    if (compliteHandle) {
        compliteHandle->Invoke();
    }
}

}  // namespace canopy
