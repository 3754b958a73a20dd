#pragma once
// The splash scene's component: loads the next scene in the background as soon as it starts, shows
// the logo (the child "logo" of "Canvas/Panel") after 1 s, and lets the next scene take over once
// its load is ready and 2.5 s have passed since the start, so the logo stays up at least that long
// however fast the load is. Times are scaled game time.
//
// The next scene is `SceneName`, "LoginUI" unless the splash scene's builder names another (the
// game's splash names the game scene).
#include <memory>
#include <string>

#include "events/CoolTime.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace canopy {

class LogoSplash : public Behaviour {
public:
    static constexpr const char* kLogoPanel = "Canvas/Panel";
    static constexpr const char* kLogo = "logo";

    LogoSplash() = default;
    LogoSplash(const LogoSplash& other) : Behaviour(other), SceneName(other.SceneName) {}

    std::string SceneName = "LoginUI";
    bool IsShowLogo = false;
    CoolTime DelayShowLogoTime{1.0f};
    std::shared_ptr<AsyncOperation> async;
    bool IsBackToLoginClicked = false;
    bool IsDeActiveSecen = false;
    CoolTime WaitLoad{2.5f};

    // Starts the load once; a second call does nothing.
    void TabToStart();

    void Start() override { TabToStart(); }
    void Update() override;

private:
    Routine LoadScene();
};

}  // namespace canopy
