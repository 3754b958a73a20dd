#pragma once
// A callback of one value (string, int or float): either the value is stored with it and Invoke()
// calls with that value (kinds 1-3), or the value comes with the call through InvokeF/InvokeI/InvokeS
// (kinds 4-6). A call that does not match the kind, or reaches an unset callback, does nothing.
#include <functional>
#include <string>

namespace canopy {

// Named one-value callback shapes; ActionFloatPar's second argument carries nothing and is 0 here.
using ActionFloatPar = std::function<void(float par, float anyfloat)>;
using ActionIntPar = std::function<void(int par)>;
using ActionStringPar = std::function<void(const std::string& par)>;

class ActionWithOnePar {
public:
    // Tags that pick the stored-value constructors apart from the supplied-value ones, since a
    // std::function of one int and an ActionIntPar are the same C++ type.
    struct Stored {};

    ActionWithOnePar(Stored, std::function<void(const std::string&)> vaction, std::string par);  // kind 1
    ActionWithOnePar(Stored, std::function<void(int)> vaction, int par);                         // kind 2
    ActionWithOnePar(Stored, std::function<void(float)> vaction, float par);                     // kind 3
    ActionWithOnePar(ActionFloatPar action, float anyfloat);                                     // kind 4
    explicit ActionWithOnePar(ActionIntPar action);                                              // kind 5
    explicit ActionWithOnePar(ActionStringPar action);                                           // kind 6

    void Invoke() const;
    void InvokeF(float par) const;
    void InvokeI(int par) const;
    void InvokeS(const std::string& par) const;

    std::string message;
    int parInt = 0;
    float parFloat = 0;
    std::function<void(const std::string&)> actionString;
    std::function<void(int)> actionInt;
    std::function<void(float)> actionFloat;
    ActionFloatPar actionF;
    ActionIntPar actionI;
    ActionStringPar actionS;
    int Type = 0;
};

}  // namespace canopy
