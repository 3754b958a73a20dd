#pragma once
// A loading component: loads `SceneName` in the background and lets it take over once the load is
// ready and 1.5 s have passed. Before the switch it releases the skeleton factory's cached data and
// hides the current scene's "Canvas" and "GameMap" (either may be missing). Started by
// StartLoadScene, or by CompmentHelper::ScenceChange<SceneChange>(obj, name), which adds it.
#include <memory>
#include <string>

#include "events/CoolTime.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace canopy {

class SceneChange : public Behaviour {
public:
    SceneChange() = default;
    SceneChange(const SceneChange& other) : Behaviour(other), SceneName(other.SceneName) {}

    std::string SceneName = "SLGLoad";
    std::shared_ptr<AsyncOperation> async;
    bool IsTabStart = false;
    CoolTime WaitLoad{1.5f};
    bool IsDeActiveSecen = false;

    // Starts the load once; a second call does nothing.
    void StartLoadScene();

    void Update() override;

private:
    Routine LoadScene();
};

}  // namespace canopy
