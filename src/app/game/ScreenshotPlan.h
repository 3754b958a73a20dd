#pragma once
// The key moments of a headless run, each written once as a PNG: the main view, an aim with its
// preview, a hit with its floating points, the pause over the duel, the boss's bar, a won level and
// the settlement view (and, with the image effects on, a head shot's ripple). Each picture is set off
// by the duel's signals and taken a short, named while later, when what it shows has come up.
//
// The plan also steers the bot where a moment does not come by itself: it pauses the duel once after
// the first hit and resumes it when the pause is pictured; it holds the bot's fire while a newly
// arrived boss stands for his bar's picture; and once everything but the settlement view has been
// seen, it has the bot miss after its next hit so the run shows a loss.
#include <array>
#include <string>

#include "game/duel/DuelSignals.h"
#include "game/duel/TargetManageScript.h"
#include "platform/core/Ref.h"

namespace canopy {

class AutoplayBot;
class DuelEffects;
class GameManageScript;
class RenderSystem;

class ScreenshotPlan {
public:
    // How long after its moment each picture is taken, seconds.
    // The first enemy has dropped onto his branch behind the main view.
    static constexpr float kMainViewShown = TargetManageScript::kArrivalTime;
    // The pull has been reached and the preview drawn; the bot holds a draw for 0.4 s at least.
    static constexpr float kAimDrawn = 0.3f;
    // The floating points have risen clear of the enemy.
    static constexpr float kPointsRisen = 0.23f;
    // The pause panel has faded in.
    static constexpr float kPauseShown = 0.2f;
    // A head shot's ripple is near its widest.
    static constexpr float kRippleWide = 0.2f;
    // After the scroll that brought the boss: he has landed and the view's arrival shake is over.
    static constexpr float kBossLanded = 0.3f;
    // The celebration's confetti is at its fullest, this long after its burst starts.
    static constexpr float kConfettiSpread = 0.45f;
    // The settlement view is laid out; the bot leaves it after 0.5 s at the earliest.
    static constexpr float kSettlementShown = 0.42f;

    ScreenshotPlan(std::string dir, int width, int height);
    ScreenshotPlan(const ScreenshotPlan&) = delete;
    ScreenshotPlan& operator=(const ScreenshotPlan&) = delete;
    // Stops listening to a controller that is still there.
    ~ScreenshotPlan();

    // Every moment the run waits for has its picture.
    [[nodiscard]] bool done() const { return taken_ == kAll; }
    // Also takes a picture of the first head shot's ripple, which these effects draw.
    void WatchRipples(const DuelEffects* effects) { ripples_ = effects != nullptr; }

    // Once after every tick: finds the game scene's controller, takes the pictures due and steers
    // the bot.
    void AfterFrame(RenderSystem& render, AutoplayBot* bot);

private:
    enum Moment { kMain, kAim, kHit, kPause, kBoss, kWon, kSettle, kMoments, kRipple = kMoments, kShots };
    static constexpr int kAll = (1 << kMoments) - 1;

    void Listen(bool on);
    void PhaseChanged(DuelPhase from, DuelPhase to);
    void DrawStarted();
    void DrawEnded();
    void ShotReleased(int headRun);
    void ShotJudged(const ShotJudgement& shot);
    void BossArrived();
    void LevelWon(int level);
    void DuelEnded(const DuelDigest& digest, DuelEnd end);

    [[nodiscard]] bool Taken(Moment m) const { return (taken_ & (1 << m)) != 0; }
    // The picture of `m` is due `seconds` after `frame` (unless it was taken already). Signals come
    // during a tick, before that frame's AfterFrame: their moment is the frame under way, Arm's.
    void ArmAt(Moment m, int frame, float seconds);
    void Arm(Moment m, float seconds) { ArmAt(m, frame_ + 1, seconds); }
    void Disarm(Moment m) { due_[m] = -1; }
    void Steer(AutoplayBot& bot);
    // False when there was no frame to read; a file that cannot be written counts as done (said so).
    bool Write(RenderSystem& render, const char* name);

    std::string dir_;
    std::string suffix_;
    Ref<GameManageScript> game_;
    int frame_ = 0;
    int taken_ = 0;  // bits of Moment
    bool rippleTaken_ = false;
    std::array<int, kShots> due_{};
    bool ripples_ = false;

    // What the signals said last.
    DuelPhase phase_ = DuelPhase::Closed;
    int kills_ = 0;  // hits in the duel under way

    // Steering.
    bool pauseWanted_ = false;  // the pause's picture waits for the duel to stand still
    bool paused_ = false;       // the plan paused the duel and resumes it once pictured
    bool bossWaiting_ = false;  // a boss arrived; his bar is pictured once he can be shot at
    bool holdFire_ = false;     // the bot is kept from shooting until the boss's picture
    bool firing_ = true;        // what the bot was last told about shooting
    bool missAsked_ = false;    // the duel under way was told to end in a loss
};

}  // namespace canopy
