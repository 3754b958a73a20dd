#pragma once
// The pause over a running duel. While it shows, scaled time stands still (Time::timeScale 0): the
// arrow, the tweens, the delayed steps and the animations wait where they are. Its children:
// "Buttons" (resume, and quit to the main view) and "Confirm" (the question whether to leave the
// duel, with yes and no), shown in place of the buttons once quitting is asked. The buttons are
// bound in the scene to the view switcher, which decides what leaving means for the duel.
#include "platform/core/Behaviour.h"

namespace canopy {

class PauseViewScript final : public Behaviour {
public:
    static constexpr const char* kButtonsChild = "Buttons";
    static constexpr const char* kConfirmChild = "Confirm";

    PauseViewScript() = default;
    PauseViewScript(const PauseViewScript&) = default;

    // Shows the view with its buttons and stops scaled time.
    void OpenPause();
    // Hides it and gives time back its earlier scale.
    void ClosePause();
    // Swaps the buttons for the question whether to leave, and back.
    void AskQuit();
    void CancelQuit();

    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] bool IsAsking() const;

private:
    void ShowChild(const char* name, bool active);
    float timeScaleBefore_ = 1;
};

}  // namespace canopy
