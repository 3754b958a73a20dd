/*
 * Holds an offer flag for each run and one pending request, which Ask records only while that run
 * is offered and TakeAsked hands over once.
 */
#include "game/flow/ReplayOffer.h"

namespace canopy {

void ReplayOffer::Offer(Run run, bool offered) {
    if (run == Run::Last) {
        last_ = offered;
    } else if (run == Run::Best) {
        best_ = offered;
    }
}

bool ReplayOffer::Offered(Run run) {
    return run == Run::Last ? last_ : run == Run::Best && best_;
}

void ReplayOffer::Ask(Run run) {
    if (Offered(run)) {
        // A later press replaces a request not yet taken.
        asked_ = run;
    }
}

ReplayOffer::Run ReplayOffer::TakeAsked() {
    const Run run = asked_;
    asked_ = Run::None;
    return run;
}

}  // namespace canopy
