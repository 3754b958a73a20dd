#include "game/flow/views/ViewManageScript.h"

#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/haptics/Haptics.h"

namespace canopy {

namespace {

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

void ViewManageScript::Awake() {
    Haptics::Init();
}

void ViewManageScript::Start() {
    Init();
    for (const Subscription& s : kSubscriptions) {
        EventCenter::AddListener(s.event, CallBack<>::Bind(this, s.method));
    }
    subscribed_ = true;
}

void ViewManageScript::OnDestroy() {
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
