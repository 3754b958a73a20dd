#pragma once
// The runs the program can show again in the game: the run just lost (WATCH on the game-over view)
// and the best run kept (WATCH BEST RUN on the main view). The program says what it offers, the
// views show a button for each run offered as they open and ask for it when it is pressed, and the
// program takes the request once the frame is over (it replaces the running game while it plays).
// Nothing is offered unless a program says so: a replay or a headless run shows no such buttons.
#include "platform/process/ResetRegistry.h"

namespace canopy {

class ReplayOffer {
public:
    enum class Run { None, Last, Best };

    static void Offer(Run run, bool offered);
    [[nodiscard]] static bool Offered(Run run);
    // A button's press: remembered for the program when the run is offered, else nothing.
    static void Ask(Run run);
    // The run asked for since the last call (None when none), forgotten as it is taken.
    static Run TakeAsked();

private:
    static inline bool last_ = false;
    static inline bool best_ = false;
    static inline Run asked_ = Run::None;
    static inline const bool reset_ = ResetRegistry::Add("ReplayOffer", [] {
        last_ = false;
        best_ = false;
        asked_ = Run::None;
    });
};

}  // namespace canopy
