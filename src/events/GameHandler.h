#pragma once
// A listener of the string-keyed dispatcher: one callback in one of five calling styles, with the
// values stored for it. Style 1/2/3 call (object, stored values followed by the sent ones) with string,
// int or float lists; style 4 hands the first sent value to an ActionWithOnePar; style 5 is plain.
// The stored lists are shared with the subscriber that passed them in (not copies), so clear()
// empties the subscriber's list object too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/ActionWithOnePar.h"

namespace canopy {

class Object;

using StringListAction = std::function<void(Object* obj, const std::vector<std::string>& list)>;
using IntListAction = std::function<void(Object* obj, const std::vector<int>& list)>;
using FloatListAction = std::function<void(Object* obj, const std::vector<float>& list)>;

class GameHandler {
public:
    GameHandler(float anyfloat, ActionFloatPar actionf);
    explicit GameHandler(ActionIntPar actionI);
    explicit GameHandler(ActionStringPar actionS);
    explicit GameHandler(std::shared_ptr<ActionWithOnePar> vaction);
    explicit GameHandler(std::function<void()> vaction);
    GameHandler(StringListAction vaction, std::shared_ptr<std::vector<std::string>> parList);
    GameHandler(IntListAction vaction, std::shared_ptr<std::vector<int>> parList);
    GameHandler(FloatListAction vaction, std::shared_ptr<std::vector<float>> parList);

    // Plain call: list styles get no object and their stored list; style 4 calls Invoke() on its
    // one-value callback; style 5 calls the plain callback.
    void Invoke() const;
    // Value calls; a style that does not take this value type falls back to the plain call.
    void Invoke(Object* vparObj, const std::vector<std::string>& para) const;
    void Invoke(Object* vparObj, const std::vector<int>& para) const;
    void Invoke(Object* vparObj, const std::vector<float>& para) const;

    // Empties and drops the stored lists, drops every callback and unsubscribes (through eventName,
    // when set); a cleared handler does nothing when called. When the dispatcher held the last owner,
    // the handler is gone when this returns.
    void clear();

    std::string eventName;
    std::shared_ptr<std::vector<std::string>> message;
    std::shared_ptr<std::vector<int>> parInt;
    std::shared_ptr<std::vector<float>> parFloat;
    StringListAction actionString;
    IntListAction actionInt;
    FloatListAction actionFloat;
    std::shared_ptr<ActionWithOnePar> actionOnePar;
    std::function<void()> action;
    int Type = 0;
};

}  // namespace canopy
