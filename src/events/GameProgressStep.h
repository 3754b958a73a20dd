#pragma once
// One step of a Progress. The base step is over at once; concrete steps override the three
// operations (called in the order IsStepOver, then RunStepOver or UpdateStep).
#include <memory>
#include <string>

#include "events/GameHandler.h"

namespace canopy {

class GameProgressStep {
public:
    virtual ~GameProgressStep() = default;

    virtual bool IsStepOver() { return true; }
    // Calls the step's handler plainly, when set.
    virtual void RunStepOver();
    virtual void UpdateStep() {}

    void SetComplite(std::shared_ptr<GameHandler> vcompliteHandle) {
        compliteHandle = std::move(vcompliteHandle);
    }

    std::string stepName;
    std::shared_ptr<GameHandler> compliteHandle;
};

}  // namespace canopy
