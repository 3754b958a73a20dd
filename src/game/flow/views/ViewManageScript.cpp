/*
 * Switches between the main, game, settlement and pause views. Start sets up the first duel and
 * subscribes the transitions in kSubscriptions, and OnDestroy walks the same table to take them
 * back. Each transition looks up the view components afresh and calls their open, close or init
 * methods. Update polls the keys and the window focus every frame and routes them to the pause,
 * which opens only through CanPause.
 */
#include "game/flow/views/ViewManageScript.h"

#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/PauseViewScript.h"
#include "game/flow/views/SettingsViewScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {

namespace {

// Gives null both for a missing root and for a root without the component, so callers need a
// single check.
template <class T>
T* ComponentOf(const Ref<GameObject>& root) {
    GameObject* object = root.get();
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

using Transition = void (ViewManageScript::*)();
struct Subscription {
    EventName event;
    Transition method;
};
// In the order they are subscribed.
constexpr Subscription kSubscriptions[] = {
    {EventName::MainViewToGameView, &ViewManageScript::MainViewToGameView},
    {EventName::GameViewToGameView, &ViewManageScript::GameViewToGameView},
    {EventName::GameViewToSettleView, &ViewManageScript::GameViewToSettleView},
    {EventName::SettleViewToMainView, &ViewManageScript::SettleViewToMainView},
};

}  // namespace

GameManageScript* ViewManageScript::Game() const {
    return ComponentOf<GameManageScript>(GameView);
}
MainManageScript* ViewManageScript::Main() const {
    return ComponentOf<MainManageScript>(MainView);
}
SettleViewScript* ViewManageScript::Settle() const {
    return ComponentOf<SettleViewScript>(SettleView);
}
PauseViewScript* ViewManageScript::PauseScript() const {
    return ComponentOf<PauseViewScript>(PauseView);
}

void ViewManageScript::Awake() {
    Haptics::Init();
}

void ViewManageScript::Start() {
    Init();
    for (const Subscription& s : kSubscriptions) {
        // Listeners are added after Init, so the views have their starting state before a
        // broadcast can reach this object.
        EventCenter::AddListener(s.event, CallBack<>::Bind(this, s.method));
    }
    subscribed_ = true;
}

void ViewManageScript::OnDestroy() {
    // An object destroyed before its Start ran has added no listeners and has none to remove.
    // Clearing the flag also makes a second call harmless.
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    for (const Subscription& s : kSubscriptions) {
        EventCenter::RemoveListener(s.event, CallBack<>::Bind(this, s.method));
    }
}

void ViewManageScript::Init() {
    if (MainManageScript* main = Main()) {
        main->InitMainView();
    }
    if (GameManageScript* game = Game()) {
        game->InitGame();
    }
}

void ViewManageScript::MainViewToGameView() {
    if (MainManageScript* main = Main()) {
        main->CloseMianView();
    }
    if (GameManageScript* game = Game()) {
        game->EnterGame();
    }
}

void ViewManageScript::GameViewToGameView() {
    if (MainManageScript* main = Main()) {
        main->InitMainView();
    }
    if (GameManageScript* game = Game()) {
        game->CloseGameView();
    }
}

void ViewManageScript::GameViewToSettleView() {
    if (SettleViewScript* settle = Settle()) {
        settle->InitSettleView();
        // The run's result is read from the controller here, before SettleViewToMainView calls
        // InitGame for the next duel.
        if (const GameManageScript* game = Game()) {
            settle->ShowRun(game->LastRunScore, game->LastRunNewBest);
        }
    }
}

void ViewManageScript::SettleViewToMainView() {
    if (SettleViewScript* settle = Settle()) {
        settle->CloseSettleView();
    }
    if (GameManageScript* game = Game()) {
        game->InitGame();
    }
    if (MainManageScript* main = Main()) {
        main->InitMainView();
    }
}

}  // namespace canopy

namespace canopy {

// ----- pause ------------------------------------------------------------------------------------

bool ViewManageScript::CanPause() const {
    const GameManageScript* game = Game();
    const PauseViewScript* pause = PauseScript();
    const GameObject* main = MainView.get();
    const GameObject* settle = SettleView.get();
    // A main or settlement view that is missing counts as hidden, while a missing game or pause
    // view rules pausing out. An already open pause does too, so Pause cannot open it twice.
    return game != nullptr && pause != nullptr && !pause->IsOpen() && game->IsInPlay() &&
           (main == nullptr || !main->activeSelf()) && (settle == nullptr || !settle->activeSelf());
}

void ViewManageScript::Pause() {
    if (!CanPause()) {
        return;
    }
    // A draw in progress is cancelled before the pause opens, so it is not still held when play
    // resumes.
    if (GameManageScript* game = Game()) {
        game->CancelDraw();
    }
    // CanPause has already found the pause component, so it is used here without another check.
    PauseScript()->OpenPause();
}

void ViewManageScript::Resume() {
    if (PauseViewScript* pause = PauseScript()) {
        pause->ClosePause();
    }
}

void ViewManageScript::AskQuit() {
    if (PauseViewScript* pause = PauseScript()) {
        pause->AskQuit();
    }
}

void ViewManageScript::CancelQuit() {
    if (PauseViewScript* pause = PauseScript()) {
        pause->CancelQuit();
    }
}

void ViewManageScript::QuitFromPause() {
    PauseViewScript* pause = PauseScript();
    if (pause == nullptr || !pause->IsOpen()) {
        return;
    }
    // The pause is closed before either way out, so the main view does not come up with the pause
    // still open.
    pause->ClosePause();
    const GameManageScript* game = Game();
    if (game == nullptr) {
        return;
    }
    // Both tests are needed: with no kill yet but a shot under way, the level already counts as
    // begun and is given up below.
    if (game->ShootMonsterNum == 0 && !game->IsShooting) {
        // Nothing of the level is spent yet: the duel waits behind the main view, as the back
        // button leaves it.
        EventCenter::Broadcast(EventName::GameViewToGameView);
        return;
    }
    // The level is given up: a new duel at the stored level and score behind the main view.
    if (GameManageScript* g = Game()) {
        g->InitGame();
    }
    if (MainManageScript* main = Main()) {
        main->InitMainView();
    }
}

void ViewManageScript::Update() {
    if (Input::focusLost()) {
        // The player has left the game, perhaps for good: what it stored goes onto the disk now
        // rather than when the duel ends.
        PlayerPrefs::Save();
    }
    PauseViewScript* pause = PauseScript();
    if (pause == nullptr) {
        return;
    }
    if (SettingsViewScript::HoldsBackKey()) {
        return;  // the settings card over everything takes the keys
    }
    const bool key = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P);
    // Handling the open pause ends in a return, so the key press that closes it cannot reach the
    // Pause call below and open it again in the same frame.
    if (pause->IsOpen()) {
        if (key) {
            // While the quit question is up, the key takes back only the question; a second press
            // closes the pause.
            if (pause->IsAsking()) {
                pause->CancelQuit();
            } else {
                pause->ClosePause();
            }
        }
        return;
    }
    if (key || Input::focusLost()) {
        Pause();
    }
}

}  // namespace canopy
