#pragma once
// The main view: the title screen over the duel that will be played next. Its children "Level" and
// "Best" carry the texts that show the highest level reached and the best score, read from LocalData
// each time the view is shown, in plain decimal digits. The play button calls OnClickGameBtn.
#include "platform/core/Behaviour.h"

namespace canopy {

class MainManageScript : public Behaviour {
public:
    static constexpr const char* kLevelChild = "Level";
    static constexpr const char* kBestChild = "Best";
    // Shown while progress cannot be saved (the store is not writable).
    static constexpr const char* kSaveWarningChild = "SaveWarning";
    // The button that plays the best run kept, shown while the program offers it.
    static constexpr const char* kWatchBestChild = "WatchBestBtn";

    MainManageScript() = default;
    MainManageScript(const MainManageScript&) = default;

    // Switches the view on and writes the stored level and best score.
    void InitMainView();
    void CloseMianView();
    // The play button: asks for the main view -> game transition on the bus.
    void OnClickGameBtn();
    // WATCH BEST RUN: asks the program to play the best run kept.
    void OnClickWatchBestBtn();
};

}  // namespace canopy
