#pragma once
// The objects of the game scene that the bot, the recorder and the tests watch, found by the names
// the scene gives them (content/GameScene.h). Any of them may be none when the scene is not the game's.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace canopy {

class Camera;
class GameManageScript;

struct SceneLookup {
    Ref<GameManageScript> game;
    Ref<Camera> camera;
    Ref<GameObject> mainView;
    Ref<GameObject> settleView;
    Ref<GameObject> playButton;
    Ref<GameObject> mainButton;
    Ref<GameObject> backButton;
    Ref<GameObject> retryButton;
    Ref<GameObject> pauseButton;
    Ref<GameObject> pauseView;
    Ref<GameObject> watchButton;      // on the game-over view
    Ref<GameObject> watchBestButton;  // on the main view

    [[nodiscard]] static SceneLookup Find();
    // Where a press on `element` lands: the centre of its rectangle in screen pixels (its position
    // when it has no rectangle).
    [[nodiscard]] static Vector2 ScreenCentreOf(const GameObject& element);
};

}  // namespace canopy
