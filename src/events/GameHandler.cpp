/*
 * Turns a send into the one callback a handler was built with. The constructor fixes Type, and
 * each Invoke overload branches on it: a list style matching the sent value type gets stored and
 * sent values joined, Type 4 gets the first sent value, and the rest go to the plain Invoke().
 * Empty callbacks are skipped without a message. clear() undoes the set-up and takes the handler
 * out of the dispatcher, which is where sends normally come from.
 */
#include "events/GameHandler.h"

#include <utility>

#include "events/EventDispacher.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

// Stored values come first: stored {1, 2} and sent {3} give {1, 2, 3}. A null stored list gives
// just the sent values. The result is a new list, so sends never grow the subscriber's own.
template <class T>
std::vector<T> Joined(const std::shared_ptr<std::vector<T>>& stored, const std::vector<T>& sent) {
    std::vector<T> list;
    if (stored) {
        list.reserve(stored->size() + sent.size());
        list.insert(list.end(), stored->begin(), stored->end());
    }
    list.insert(list.end(), sent.begin(), sent.end());
    return list;
}

void WarnNoValue(const std::string& eventName) {
    // A one-value handler needs the first sent value; an empty send has none, so the call is skipped.
    Debug::LogWarning("GameHandler: a value send without values reached the one-value handler of \"" +
                      eventName + "\"; nothing was called");
}

}  // namespace

// Four constructors share Type 4. On a value send, InvokeF, InvokeI or InvokeS is chosen by what
// the sender passed, not by which of these constructors was used.
GameHandler::GameHandler(float anyfloat, ActionFloatPar actionf)
    : actionOnePar(std::make_shared<ActionWithOnePar>(std::move(actionf), anyfloat)), Type(4) {}

GameHandler::GameHandler(ActionIntPar actionI)
    : actionOnePar(std::make_shared<ActionWithOnePar>(std::move(actionI))), Type(4) {}

GameHandler::GameHandler(ActionStringPar actionS)
    : actionOnePar(std::make_shared<ActionWithOnePar>(std::move(actionS))), Type(4) {}

GameHandler::GameHandler(std::shared_ptr<ActionWithOnePar> vaction)
    : actionOnePar(std::move(vaction)), Type(4) {}

GameHandler::GameHandler(std::function<void()> vaction) : action(std::move(vaction)), Type(5) {}

GameHandler::GameHandler(StringListAction vaction, std::shared_ptr<std::vector<std::string>> parList)
    : message(std::move(parList)), actionString(std::move(vaction)), Type(1) {}

GameHandler::GameHandler(IntListAction vaction, std::shared_ptr<std::vector<int>> parList)
    : parInt(std::move(parList)), actionInt(std::move(vaction)), Type(2) {}

GameHandler::GameHandler(FloatListAction vaction, std::shared_ptr<std::vector<float>> parList)
    : parFloat(std::move(parList)), actionFloat(std::move(vaction)), Type(3) {}

void GameHandler::Invoke() const {
    // Stand in for a null stored list, so that list callbacks can always take a reference.
    static const std::vector<std::string> noStrings;
    static const std::vector<int> noInts;
    static const std::vector<float> noFloats;
    switch (Type) {
        case 1:
            if (actionString)
                actionString(nullptr, message ? *message : noStrings);
            break;
        case 2:
            if (actionInt)
                actionInt(nullptr, parInt ? *parInt : noInts);
            break;
        case 3:
            if (actionFloat)
                actionFloat(nullptr, parFloat ? *parFloat : noFloats);
            break;
        case 4:
            if (actionOnePar)
                actionOnePar->Invoke();
            break;
        case 5:
            if (action)
                action();
            break;
        default:
            break;
    }
}

// Falling back to Invoke() drops both the sent values and vparObj. A Type 2 handler reached by
// strings, for example, is called with a null object and only its stored ints.
void GameHandler::Invoke(Object* vparObj, const std::vector<std::string>& para) const {
    if (Type == 1) {
        if (actionString)
            actionString(vparObj, Joined(message, para));
    } else if (Type == 4) {
        if (!actionOnePar)
            return;
        // Checked first because front() on an empty vector is undefined.
        if (para.empty())
            return WarnNoValue(eventName);
        actionOnePar->InvokeS(para.front());
    } else {
        Invoke();
    }
}

void GameHandler::Invoke(Object* vparObj, const std::vector<int>& para) const {
    if (Type == 2) {
        if (actionInt)
            actionInt(vparObj, Joined(parInt, para));
    } else if (Type == 4) {
        if (!actionOnePar)
            return;
        if (para.empty())
            return WarnNoValue(eventName);
        actionOnePar->InvokeI(para.front());
    } else {
        Invoke();
    }
}

void GameHandler::Invoke(Object* vparObj, const std::vector<float>& para) const {
    if (Type == 3) {
        if (actionFloat)
            actionFloat(vparObj, Joined(parFloat, para));
    } else if (Type == 4) {
        if (!actionOnePar)
            return;
        if (para.empty())
            return WarnNoValue(eventName);
        actionOnePar->InvokeF(para.front());
    } else {
        Invoke();
    }
}

void GameHandler::clear() {
    // The dispatcher may hold the last owner of this handler: empty everything first and leave the
    // dispatcher to the very end, touching nothing of this object after that call.
    const std::string key = eventName;
    if (message) {
        // clear() empties the list that the subscriber also holds, while reset() only gives up
        // this handler's share of it.
        message->clear();
        message.reset();
    }
    if (parInt) {
        parInt->clear();
        parInt.reset();
    }
    if (parFloat) {
        parFloat->clear();
        parFloat.reset();
    }
    actionString = nullptr;
    actionInt = nullptr;
    actionFloat = nullptr;
    actionOnePar.reset();
    action = nullptr;
    if (!key.empty()) {
        // During a send of the same key this changes the list being walked, so that send ends with
        // ListModifiedError.
        EventDispacher::GetInstance().removeListener(key, *this);
    }
}

}  // namespace canopy
