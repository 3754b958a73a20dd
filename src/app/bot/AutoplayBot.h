#pragma once
// A player made of code. Once per frame, before the engine's tick, Step() looks at the game scene
// and answers through the real input path, as a player's finger would: it presses the main view's
// play button and the settlement view's button, and it shoots by pressing in the lower part of the
// screen, dragging and releasing. The drag is worked out from the arrow's flight rule (AimSolver)
// toward a chosen point of the enemy, from where the arrow will leave the bow; the hero's bow moves
// as he draws and turns, so the pull is re-aimed every frame until it settles, then released.
//
// How it errs is a PlayerModel (PlayerModel.h): the elevation and the length of the pull thrown off
// as a person's hand throws them off, a reaction time before each shot, and how often it goes for
// the head. Skill (0..1) picks a model on the bot's older scale, an elevation spread of
// (1 - skill) x 10 degrees with a full pull; a named player ("novice", "casual", "good") sets one of
// its own. The bot's draws come from its own seeded sources, so a run with the same seed replays
// exactly and the engine's random source sees the same draws as in a player's game.
#include <cstdint>
#include <optional>
#include <random>

#include "app/bot/PlayerModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace canopy {

class Camera;
class GameManageScript;
class LeadingManageScript;
class TargetManageScript;

struct BotSettings {
    float skill = 0.9f;
    std::uint32_t seed = 1;
    // A player of its own instead of the one `skill` picks.
    std::optional<PlayerModel> player;
};

class AutoplayBot {
public:
    // The pull of a shot without error, world units: past the hero's cap (2), a full draw.
    static constexpr float kPull = 2.3f;

    // What the next shot goes for. Choose: the bot's own pick by its skill.
    enum class Aim { Choose, Head, Body, Miss };

    explicit AutoplayBot(BotSettings settings);

    // Looks at the scene and queues this frame's input. Call once per frame, before Tick.
    void Step();

    // The next shot (only that one) goes for this, without aim error.
    void ForceNextShot(Aim aim) { forced_ = aim; }
    // While false the bot leaves the menus alone (tests that press the buttons themselves).
    bool useMenus = true;
    // While false the bot does not shoot.
    bool shoot = true;

    [[nodiscard]] int shotsReleased() const { return released_; }
    // True from the press of a shot to its release.
    [[nodiscard]] bool isAiming() const { return phase_ == Phase::Pulling; }
    [[nodiscard]] const BotSettings& settings() const { return settings_; }
    [[nodiscard]] const PlayerModel& player() const { return hand_.model(); }

    // The world point of the enemy that a shot going for `aim` is aimed at (Choose aims at the body);
    // the origin when there is no enemy.
    [[nodiscard]] static Vector3 AimPointOf(const GameManageScript& game, Aim aim);
    // The screen point that a finger pressed at `anchor` pulls to so the arrow, leaving the hero's
    // bow as it is now, reaches `aimPoint` with a pull of `intendedPull`, its elevation thrown off by
    // `errorRadians`; the finger then draws `pull` in that direction. Other players made of code (the
    // web page's end-to-end test) aim with it too.
    [[nodiscard]] static Vector2 PullPointFor(const LeadingManageScript& hero, const Camera& camera,
                                              Vector2 anchor, Vector3 aimPoint, float errorRadians,
                                              float pull = kPull, float intendedPull = kPull);

private:
    enum class Phase { Idle, Pressing, Pulling, Released };

    bool FindScene();
    void StepMenus();
    void StepShot();
    // The screen point of the pull that sends the arrow to `aimPoint` from the bow as it is now.
    [[nodiscard]] Vector2 PullPoint(Vector3 aimPoint) const;
    [[nodiscard]] Vector3 ChooseAimPoint(Aim aim);
    void Click(Vector2 at);

    BotSettings settings_;
    std::mt19937 random_;  // the menus' waits
    PlayerHand hand_;      // the shots
    Aim forced_ = Aim::Choose;

    Ref<GameManageScript> game_;
    Ref<LeadingManageScript> hero_;
    Ref<Camera> camera_;
    Ref<GameObject> mainView_;
    Ref<GameObject> settleView_;
    Ref<GameObject> playButton_;
    Ref<GameObject> mainButton_;

    Phase phase_ = Phase::Idle;
    int wait_ = 0;       // frames to wait before the next action
    int frames_ = 0;     // frames in the present phase
    int menuWait_ = -1;  // frames before pressing the visible menu's button; -1 none chosen
    Vector2 anchor_;
    Vector2 pointer_;
    Vector3 aimPoint_;
    ShotPlan plan_;
    Aim shotAim_ = Aim::Body;
    int released_ = 0;
};

}  // namespace canopy
