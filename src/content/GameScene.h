#pragma once
// The game's scene, "Game", as a designer would lay it out in the editor:
//
//   "Main Camera"   Camera (orthographic 6.4) and CameraController
//   "GameView"      GameManageScript; under it "BG" (BGManageScript), "MoveGroup" with "Forest"
//                   (ForestManageScript) and "Target" (TargetManageScript), the hero "Leading",
//                   the hero's "Effect" container and the shared effect group
//   "Canvas"        Canvas and CanvasScaler (720 x 1280, the whole of it always on screen), in
//                   draw order "SafeHud" (kept inside the screen's safe area) with the game view's
//                   "TiaoUI" level bar, "ScoreUI", "BackBtnUI" and "PauseBtnUI", the tips "TipUI"
//                   and the "LevelClearedUI" banner; the "MainView", inside the safe area too
//                   (title, "Level", "Best", play button, "SaveWarning"); the "SettleView"
//                   ("RunScore", "NewBest", "BestScore", "Level", retry and main-menu buttons); the
//                   "PauseView" (resume, quit and its confirmation)
//   "ScreenShot"    ScreenShot: the key A saves the screen into the data folder
//   "ViewManage"    ViewManageScript, last, so the others have started when it starts the game
//
// and the templates only this scene uses: the black cover shown while the next level is built
// (its own canvas, drawn over everything) and the aiming hand placed where a player's thumb
// starts a pull.
#include <string>
#include <string_view>

#include "platform/core/SceneBuild.h"

namespace canopy {

class Engine;
class Scene;

class GameScene {
public:
    static constexpr std::string_view kName = "Game";
    static constexpr std::string_view kBlackScreen = "Prefab/UI/BlackScreen";
    static constexpr std::string_view kGesture = "Prefab/UI/GestureHand";
    // Where the hand sits, world units from the screen's centre: below and right of the hero, where
    // the pull of a shot starts.
    static constexpr float kGestureAt[2] = {0.4f, -3.6f};

    // Registers every template the scene needs (the duel's and this scene's own) and the scene
    // builder under kName.
    static void Register(Engine& engine);
    // The scene's builder: its images and sounds are decoded on a worker first (see
    // GameResources), then the objects are made in groups, the world, the hero, the display and
    // each view in turn. A file that cannot be read or decoded ends it with ResourceReadError.
    static SceneBuild BuildInGroups(Scene& scene);
    // Fills `scene` (the engine's active scene, not yet live) at once.
    static void Build(Scene& scene);
    // Marks the live game scene as a replay being watched: a plate at the bottom of the screen that
    // says so and how to leave, over everything on the scene's canvas.
    static void AddReplayBadge();
    // Shows `message` on the scene's toast (nothing outside the game scene).
    static void ShowToast(const std::string& message);
};

}  // namespace canopy
