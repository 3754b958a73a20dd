#pragma once
// The settlement view, laid over the game view once the hero has died. Its children "Level" and
// "BestScore" carry the texts for the highest level reached and the best score (the run's own score
// is already back at 0 by then), read from LocalData when the view is shown. Its button calls
// OnClickMainBtn; RETRY calls OnClickRetryBtn and WATCH (shown when the run can be watched again)
// OnClickWatchBtn.
#include "platform/core/Behaviour.h"

namespace canopy {

class SettleViewScript : public Behaviour {
public:
    static constexpr const char* kLevelChild = "Level";
    static constexpr const char* kBestChild = "BestScore";
    // The run just lost: its score, and a mark shown when it set a new best.
    static constexpr const char* kRunScoreChild = "RunScore";
    static constexpr const char* kNewBestChild = "NewBest";
    // The button that plays the run just lost again, shown while the program offers it.
    static constexpr const char* kWatchChild = "WatchBtn";

    SettleViewScript() = default;
    SettleViewScript(const SettleViewScript&) = default;

    void InitSettleView();
    void CloseSettleView();
    // Shows the run's score and, when it is one, the new-best mark.
    void ShowRun(int score, bool newBest);
    // The button back to the main view: asks for that transition on the bus.
    void OnClickMainBtn();
    // Retry: the way back to the main view and, at once, on into the new duel.
    void OnClickRetryBtn();
    // WATCH: asks the program to play the run just lost again.
    void OnClickWatchBtn();
};

}  // namespace canopy
