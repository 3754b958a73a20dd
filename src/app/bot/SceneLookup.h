#pragma once
// The objects of the game scene that the bot and the recorder watch, found by the names the scene
// gives them (content/GameScene.h). Any of them may be none when the scene is not the game's.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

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

    [[nodiscard]] static SceneLookup Find();
};

}  // namespace canopy
