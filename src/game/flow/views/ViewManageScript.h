#pragma once
// The view switcher: starts the game and carries out the four view transitions the bus asks for.
//
//   created        the haptics facility initialises itself
//   first enabled  Init (main view with the stored progress, first duel built behind it), then the
//                  four transitions are subscribed to the bus events of the same names
//
//   MainViewToGameView    main view off, the controller glides into the duel
//   GameViewToGameView    the back button: main view on again, the duel frozen where it stands
//   GameViewToSettleView  the settlement view over the (untouched) game view
//   SettleViewToMainView  settlement view off, a new duel at the stored level, main view on
//
// Beside the transitions it runs the pause over a duel in play: Esc, P, the HUD's pause button or
// the window losing focus open it (time stands still); Esc or P again, or resume, close it; quitting
// asks first. Leaving before the level's first kill is the back button's transition (the duel waits
// behind the main view as it stood); after it, the level is given up and starts afresh at the stored
// level and score, as if the game had been closed.
//
// Each view's component is reached through the view's root object; a root or component that is
// missing is passed over. The subscriptions last as long as the switcher: it takes them back only
// when it is destroyed, so a torn-down scene leaves no callbacks on the bus.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class GameManageScript;
class MainManageScript;
class PauseViewScript;
class SettleViewScript;

class ViewManageScript : public Behaviour {
public:
    ViewManageScript() = default;
    ViewManageScript(const ViewManageScript&) = default;

    // Set in the scene.
    Ref<GameObject> GameView;    // carries GameManageScript
    Ref<GameObject> MainView;    // carries MainManageScript
    Ref<GameObject> SettleView;  // carries SettleViewScript
    Ref<GameObject> PauseView;   // carries PauseViewScript; none: no pause

    void Init();
    void MainViewToGameView();
    void GameViewToGameView();
    void GameViewToSettleView();
    void SettleViewToMainView();

    // The pause (bound to the HUD's pause button and the pause view's buttons).
    [[nodiscard]] bool CanPause() const;
    void Pause();
    void Resume();
    void AskQuit();
    void CancelQuit();
    // The confirmed quit to the main view.
    void QuitFromPause();

protected:
    void Awake() override;
    void Start() override;
    // Esc and P toggle the pause; a lost focus opens it.
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] GameManageScript* Game() const;
    [[nodiscard]] MainManageScript* Main() const;
    [[nodiscard]] SettleViewScript* Settle() const;
    [[nodiscard]] PauseViewScript* PauseScript() const;
    bool subscribed_ = false;
};

}  // namespace canopy
