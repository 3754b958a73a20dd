#pragma once
// Runs its steps one after another, at most one unfinished step per frame: finished steps are closed
// and dropped in the same frame until one is still running (it gets UpdateStep) or none is left; then
// the completion handler runs, the component disables itself and its object is destroyed.
#include <deque>
#include <memory>
#include <string>

#include "events/GameHandler.h"
#include "events/GameProgressStep.h"
#include "platform/core/Behaviour.h"

namespace canopy {

class Progress : public Behaviour {
public:
    Progress() = default;
    // Steps are owned by one progress; a copied template starts without them.
    Progress(const Progress& other)
        : Behaviour(other), PlayingStepName(other.PlayingStepName), compliteHandle(other.compliteHandle) {}

    void Update() override;

    void SetComplite(std::shared_ptr<GameHandler> vcompliteHandle) {
        compliteHandle = std::move(vcompliteHandle);
    }
    void RunProgressOver();

    std::deque<std::unique_ptr<GameProgressStep>> stepList;
    std::string PlayingStepName;
    std::shared_ptr<GameHandler> compliteHandle;
};

}  // namespace canopy
