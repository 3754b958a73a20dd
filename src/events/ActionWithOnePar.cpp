/*
 * Holds one callback whose kind the constructor fixes in Type, filling just the callback field
 * that belongs to it. The invoking methods check Type first and then that the callback is set,
 * because calling an empty std::function throws. Kinds 1 to 3 also keep the value to pass.
 */
#include "events/ActionWithOnePar.h"

#include <utility>

namespace canopy {

ActionWithOnePar::ActionWithOnePar(Stored, std::function<void(const std::string&)> vaction, std::string par)
    : message(std::move(par)), actionString(std::move(vaction)), Type(1) {}

ActionWithOnePar::ActionWithOnePar(Stored, std::function<void(int)> vaction, int par)
    : parInt(par), actionInt(std::move(vaction)), Type(2) {}

ActionWithOnePar::ActionWithOnePar(Stored, std::function<void(float)> vaction, float par)
    : parFloat(par), actionFloat(std::move(vaction)), Type(3) {}

// The second argument serves only to match the callback's two-value shape; InvokeF passes 0 in its
// place.
ActionWithOnePar::ActionWithOnePar(ActionFloatPar action, float /*anyfloat is not kept*/)
    : actionF(std::move(action)), Type(4) {}

ActionWithOnePar::ActionWithOnePar(ActionIntPar action) : actionI(std::move(action)), Type(5) {}

ActionWithOnePar::ActionWithOnePar(ActionStringPar action) : actionS(std::move(action)), Type(6) {}

void ActionWithOnePar::Invoke() const {
    switch (Type) {
        case 1:
            if (actionString)
                actionString(message);
            break;
        case 2:
            if (actionInt)
                actionInt(parInt);
            break;
        case 3:
            if (actionFloat)
                actionFloat(parFloat);
            break;
        // Kinds 4 to 6 have no stored value to pass, so they end up here and nothing is called.
        default:
            break;
    }
}

void ActionWithOnePar::InvokeF(float par) const {
    if (Type == 4 && actionF)
        actionF(par, 0.0f);
}

// The value goes straight to the callback; parInt is neither read nor changed.
void ActionWithOnePar::InvokeI(int par) const {
    if (Type == 5 && actionI)
        actionI(par);
}

void ActionWithOnePar::InvokeS(const std::string& par) const {
    if (Type == 6 && actionS)
        actionS(par);
}

}  // namespace canopy
