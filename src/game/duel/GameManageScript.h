#pragma once
// The duel's controller, on the game view's root object. It owns one duel at a time:
//
//   InitGame        a new duel behind the main view (closer camera, hero in the middle)
//   EnterGame       glide into play over 1 s (view back to the origin, camera 2 wider)
//   CloseGameView   freeze the duel where it stands and go back to the close view
//
// Every frame it reads the primary pointer (press, hold, release); a press in the lower part of the
// screen starts an aim, a drag of more than 20 pixels and a release shoots. The four shot results
// arrive on the bus (ShootHead, ShootBody, ShootFail, ShootLeading) and are judged once per arrow:
// points, the level bar, the boss, winning (the next level is built behind a black cover 5 s later)
// and losing (the enemy shoots back; the settlement view follows the hero's death). After a hit the
// world scrolls so the midpoint of the hero's and the enemy's stand points sits at the origin.
//
// Time-based steps are delayed calls by name ("SetScale", "MoveMap", "PlaySuccessAni", "NextGame",
// "RemoveBlackScreen", "GameOver"); CloseGameView cancels them all at once.
//
// When the forest cannot place a target branch (the hero's previous branch stands level with or
// straight above his new one, so "where he came from" gives no direction), the controller asks it
// again as if he had come from one pixel off the shared line, so a duel always gets an enemy to
// shoot at; see PlaceTargetBranch.
//
// The level and the three branches are DuelBranches' statics (game/world), which the forest shares.
//
// The bodies are split by concern into parts the controller owns: the aim gesture (AimGesture), the
// points and the stored run (DuelScoring), moving on and the level's end (DuelChoreography) and the
// first duels' tips (DuelTips). The controller keeps the phase, the signals and the building of a duel.
#include "game/duel/AimGesture.h"
#include "game/duel/DuelChoreography.h"
#include "game/duel/DuelPhase.h"
#include "game/duel/DuelScoring.h"
#include "game/duel/DuelSignals.h"
#include "game/duel/DuelTips.h"
#include "game/world/DuelBranches.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace canopy {

class BGManageScript;
class CameraController;
class DataManager;
class ForestManageScript;
class LeadingManageScript;
class TargetManageScript;
class Text;
class TiaoUIScript;

// What the scene sets on the controller, and all that a copy takes over from its original: the
// duel's state, the kept objects, the tweens and the listeners of a copy start afresh. A field
// added here is copied with the rest.
struct GameManageFields {
    // Scene references, set by the scene builder.
    Ref<GameObject> GestureAni;       // template of the hand inviting the player to aim
    Ref<GameObject> MainCamera;       // carries Camera and CameraController
    Ref<GameObject> MoveGroup;        // scrolls the world; the forest and Target lie under it
    Ref<GameObject> BG;               // carries BGManageScript
    Ref<GameObject> Forest;           // carries ForestManageScript
    Ref<GameObject> Leading;          // the hero, carries LeadingManageScript
    Ref<GameObject> Target;           // the enemy container, carries TargetManageScript
    Ref<GameObject> ScoreUI;          // carries a Text showing the run's score in decimal
    Ref<GameObject> TiaoUI;           // the level bar, carries TiaoUIScript
    Ref<GameObject> TextUI;           // template of the floating points, carries TextUIScript
    Ref<GameObject> BackBtnUI;        // the back button (its click calls OnClickBackBtn)
    Ref<GameObject> SuccessParticle;  // template of the level-won effect
    Ref<GameObject> BlackScreen;      // template of the black cover while the next level is built
    // Beyond the duel's own pieces (each may be none):
    Ref<GameObject> PauseBtnUI;      // the pause button, shown where the back button was once it hides
    Ref<GameObject> LevelClearedUI;  // the banner of the quiet seconds after a level's boss falls
    Ref<GameObject> TipUI;           // one-line tips of the first duels; a Text below it

    // The tables the level's row is read from; none means the game's (DataManager::instance()).
    const DataManager* LevelTable = nullptr;

    bool operator==(const GameManageFields&) const = default;
};

class GameManageScript : public Behaviour, public DuelBranches, public GameManageFields {
    // The press of an aim; IsMouseDown, IsMouseDrag and MouseDownPos show it (declared first, so it
    // is there before they refer to it).
    AimGesture aim_;

public:
    // Presses whose world point lies at or above this height (the top band with the back button and
    // the counters) never start an aim.
    static constexpr float kTopBand = 5.5f;
    // A press must move further than this (pixels) to count as a drag.
    static constexpr float kDragPixels = AimGesture::kDragPixels;
    // Where the hero is put when a duel is built, before it is centred.
    static constexpr Vector3 kLeadingStart{-1.89f, -1.95f, 0.0f};

    GameManageScript();
    GameManageScript(const GameManageScript& other);

    // Objects made from those templates; none when absent.
    Ref<GameObject> GestureRender;
    Ref<GameObject> SuccessParticleRender;
    Ref<GameObject> BlackScreenRender;

    // State of the duel. The first four follow the phase (see DuelPhase.h) and are written only by
    // SetPhase.
    bool IsStartGame = false;
    bool IsCanShoot = false;
    bool IsShooting = false;
    bool IsDuelLost = false;  // the run is over: the hero missed after a hit and the enemy answers
    bool IsShootHead = false;
    bool IsBoss = false;
    const bool& IsMouseDrag = aim_.drag;
    const bool& IsMouseDown = aim_.down;
    const Vector3& MouseDownPos = aim_.pressAt;  // pixels
    int ShootHeadNum = 0;
    int ShootMonsterNum = 0;
    int ShootBossBlood = 0;
    // The camera-zoom and view-glide tweens of EnterGame, kept so CloseGameView can stop them.
    Tween tween;
    Tween tween1;

    // The score of the run lost last (the stored score is 0 by then) and whether it set a new best.
    int LastRunScore = 0;
    bool LastRunNewBest = false;

    // The black cover fades in over the last moments of the quiet seconds after a won level and out
    // when the next level is ready, seconds.
    static constexpr float kCoverFade = 0.3f;
    // After a won level: the celebration's effect comes this long after the winning hit, the next
    // level this long after it, seconds.
    static constexpr float kCelebrationDelay = 1.0f;
    static constexpr float kNextLevelDelay = 5.0f;

    // Entry points for the views.
    void InitGame();
    void EnterGame();
    void CloseGameView();
    void OnClickBackBtn();
    void HideBackBtn();
    // Entered (the entry glide started) and the run not lost: what a pause may interrupt.
    [[nodiscard]] bool IsInPlay() const;
    [[nodiscard]] DuelPhase phase() const { return phase_; }
    // The duel's state as the signals' digests carry it.
    [[nodiscard]] DuelDigest Digest() const;
    // A duel has started and not yet ended (between DuelStarted and DuelEnded).
    [[nodiscard]] bool DuelOpen() const { return openLevel_ != 0; }

    // What happens in the duel, as it happens (see DuelSignals.h).
    DuelSignals Signals;
    // Drops a draw in progress without shooting (the hero lowers the bow): a resize, a lost focus or
    // a pause would otherwise let a stale pull fire on release.
    void CancelDraw();

    // Building blocks.
    void CreateGame();
    // Next enemy; true when a standing boss was moved rather than a new enemy made.
    bool UpdateMap();
    // Centres a new duel at once; returns the camera width wanted.
    float AdjustNewGame();
    // How far past its stand point a character's art may reach outward beyond the half unit of
    // margin each side of the pair gets, world units: the boss, drawn 1.45 times as large as the
    // monsters, sways up to 0.71 past its stand point in its idle and hit poses, the hero 0.56.
    static constexpr float kArtOverhang = 0.35f;
    // The camera width for two stand points `width` apart: one unit of margin, widened on each side
    // by kArtOverhang so both characters' art is whole on screen; never narrower than the design's
    // 7.2.
    [[nodiscard]] static float CountCameraWidth(float width);
    void SetScale();

    // Input (called by Update).
    void HandlePress();
    void HandleDrag();
    void HandleRelease();

    // Shot results from the bus.
    void ShootHead();
    void ShootBody();
    void ShootFail();
    void ShootLeading();

    // Shot outcomes and progression.
    void ShootFinish();
    void UpdateUI();
    void GameSuccess();
    void MoveMap();
    void NextGame();
    void RemoveBlackScreen();
    void PlaySuccessAni();
    void GameOver();
    void FadeInBlackScreen();
    void HideTip();

    void Start() override;
    void Update() override;

protected:
    // Takes the shot handlers off the bus, which outlives the scene.
    void OnDestroy() override;

private:
    // What the heads-up display shows once play has stopped: nothing (the close view behind the main
    // view), or the start of a level (its bar, the back button and a carried run's score).
    enum class Hud { Closed, LevelStart };
    // The one place the phase changes; the public flags follow it.
    void SetPhase(DuelPhase next);
    // Stops whatever of play is under way (pending steps, the entry glide, a draw, the hand, a banner
    // waiting) and sets the display for what comes next: every way out of play goes through here.
    void LeavePlay(Hud hud);
    // Closes the duel in play, if one is open, with the digest of its state.
    void EndDuel(DuelEnd end);
    // The enemy's answering arrow left its bow.
    void AnswerLoosed();

    [[nodiscard]] LeadingManageScript* LeadingScript() const;
    [[nodiscard]] TargetManageScript* TargetScript() const;
    [[nodiscard]] ForestManageScript* ForestScript() const;
    [[nodiscard]] BGManageScript* BGScript() const;
    [[nodiscard]] TiaoUIScript* TiaoScript() const;
    [[nodiscard]] CameraController* CameraControl() const;
    [[nodiscard]] Text* ScoreText() const;
    [[nodiscard]] int LevelValue(const char* key) const;
    // Places the next target branch, coping with a forest that could not place one.
    void PlaceTargetBranch();
    void MakeGesture();
    // The camera width the present pair of stand points wants (CountCameraWidth of their distance).
    [[nodiscard]] float DuelWidth() const;
    // The screen changed size: a draw is cancelled and the zoom re-fitted to the new shape.
    void OnScreenResized();
    // Shooting is allowed again: the next tip not yet seen, if any.
    void ShowNextTip();

    bool subscribed_ = false;
    DuelPhase phase_ = DuelPhase::Closed;
    // The level of the duel that has started and not yet ended; 0 when none is open.
    int openLevel_ = 0;
    // The shot being judged, as ShotJudged reports it.
    ShotJudgement judged_;
    DuelScoring scoring_;
    DuelChoreography choreography_;
    DuelTips tips_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace canopy
