/*
 * Signal handlers never draw or write; they put a frame number into due_, and AfterFrame compares
 * it with frame_ and writes the PNG once that frame is reached. A written picture sets its bit in
 * taken_, which stops it being armed again and lets Steer decide what to make the bot do next.
 * AfterFrame must run once after each tick, since delays are counted in its calls, and no signal
 * is heard until it has found the controller.
 */
#include "app/game/ScreenshotPlan.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/bot/AutoplayBot.h"
#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/SuccessAniScript.h"
#include "game/flow/views/ViewManageScript.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

namespace canopy {

namespace {

constexpr float kFrameRate = 60.0f;  // headless frames are 1/60 s of game time

// Indexed by Moment, so the order must follow the enum; the ripple's name comes last because
// kRipple equals kMoments.
constexpr const char* kNames[] = {"main-view", "aim",       "hit",        "pause",
                                  "boss-bar",  "level-won", "settlement", "head-shot"};

ViewManageScript* Views() {
    GameObject* o = GameObject::Find("ViewManage");
    return o != nullptr ? o->GetComponent<ViewManageScript>() : nullptr;
}

}  // namespace

// For 720 by 1280 the suffix is "-720x1280.png". The due frames need -1 because the zeros they
// start with would count as due on the first frame.
ScreenshotPlan::ScreenshotPlan(std::string dir, int width, int height) : dir_(std::move(dir)) {
    suffix_ = "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    due_.fill(-1);
}

ScreenshotPlan::~ScreenshotPlan() {
    Listen(false);
}

// Remove gets callbacks built from the same object and methods as Add did, so a signal added here
// needs its Remove below too: the callbacks hold a pointer to this plan.
void ScreenshotPlan::Listen(bool on) {
    GameManageScript* game = game_.get();
    if (game == nullptr) {
        return;
    }
    DuelSignals& s = game->Signals;
    const auto phase = Callback<DuelPhase, DuelPhase>::Bind(this, &ScreenshotPlan::PhaseChanged);
    const auto draw = Callback<>::Bind(this, &ScreenshotPlan::DrawStarted);
    const auto cancelled = Callback<>::Bind(this, &ScreenshotPlan::DrawEnded);
    const auto released = Callback<int>::Bind(this, &ScreenshotPlan::ShotReleased);
    const auto judged = Callback<const ShotJudgement&>::Bind(this, &ScreenshotPlan::ShotJudged);
    const auto boss = Callback<>::Bind(this, &ScreenshotPlan::BossArrived);
    const auto won = Callback<int>::Bind(this, &ScreenshotPlan::LevelWon);
    const auto ended = Callback<const DuelDigest&, DuelEnd>::Bind(this, &ScreenshotPlan::DuelEnded);
    if (on) {
        s.PhaseChanged.Add(phase);
        s.DrawStarted.Add(draw);
        s.DrawCancelled.Add(cancelled);
        s.ShotReleased.Add(released);
        s.ShotJudged.Add(judged);
        s.BossArrived.Add(boss);
        s.LevelWon.Add(won);
        s.DuelEnded.Add(ended);
    } else {
        s.PhaseChanged.Remove(phase);
        s.DrawStarted.Remove(draw);
        s.DrawCancelled.Remove(cancelled);
        s.ShotReleased.Remove(released);
        s.ShotJudged.Remove(judged);
        s.BossArrived.Remove(boss);
        s.LevelWon.Remove(won);
        s.DuelEnded.Remove(ended);
    }
}

// Arming again before the picture is taken moves it later. A hit in the tick of frame 100 is due
// at 114, as 0.23 s * 60 = 13.8 rounds to 14.
void ScreenshotPlan::ArmAt(Moment m, int frame, float seconds) {
    if (m == kRipple ? rippleTaken_ : Taken(m)) {
        return;
    }
    due_[m] = frame + static_cast<int>(std::lround(seconds * kFrameRate));
}

// ----- moments ----------------------------------------------------------------------------------

void ScreenshotPlan::PhaseChanged(DuelPhase from, DuelPhase to) {
    (void)from;
    phase_ = to;
    if (to == DuelPhase::Closed) {
        Arm(kMain, kMainViewShown);
    }
    if (to != DuelPhase::Aiming) {
        return;
    }
    // Only noted here; Steer pauses once the bot is not drawing.
    if (Taken(kHit) && !Taken(kPause)) {
        pauseWanted_ = true;
    }
    if (bossWaiting_) {
        bossWaiting_ = false;
        holdFire_ = true;
        Arm(kBoss, kBossLanded);
    }
}

void ScreenshotPlan::DrawStarted() {
    Arm(kAim, kAimDrawn);
}

// A draw let go before its 18 frames are up would be pictured without its preview; the next draw
// arms it again.
void ScreenshotPlan::DrawEnded() {
    Disarm(kAim);
}

void ScreenshotPlan::ShotReleased(int headRun) {
    (void)headRun;
    Disarm(kAim);
}

void ScreenshotPlan::ShotJudged(const ShotJudgement& shot) {
    if (shot.zone == ShotZone::Miss) {
        return;
    }
    ++kills_;
    Arm(kHit, kPointsRisen);
    if (shot.zone == ShotZone::Head && ripples_) {
        Arm(kRipple, kRippleWide);
    }
}

void ScreenshotPlan::BossArrived() {
    if (!Taken(kBoss)) {
        bossWaiting_ = true;
    }
}

void ScreenshotPlan::LevelWon(int level) {
    (void)level;
    // The forced miss needs a hit made after this win.
    kills_ = 0;
    Arm(kWon, GameManageScript::kCelebrationDelay + SuccessAniScript::kDelay + kConfettiSpread);
}

void ScreenshotPlan::DuelEnded(const DuelDigest& digest, DuelEnd end) {
    (void)digest;
    kills_ = 0;
    missAsked_ = false;
    if (end == DuelEnd::Lost) {
        Arm(kSettle, kSettlementShown);
    }
}

// ----- each frame -------------------------------------------------------------------------------

void ScreenshotPlan::AfterFrame(RenderSystem& render, AutoplayBot* bot) {
    ++frame_;
    if (game_ == nullptr) {
        game_ = SceneLookup::Find().game;
        if (game_ == nullptr) {
            return;
        }
        Listen(true);
        // Phase changes from before the plan listened were missed, so the current one is read
        // directly.
        phase_ = game_->phase();
        // Found behind the main view: the run's first moment is now.
        if (phase_ == DuelPhase::Closed) {
            ArmAt(kMain, frame_, kMainViewShown);
        }
    }
    for (std::size_t m = 0; m < due_.size(); ++m) {
        if (due_[m] < 0 || frame_ < due_[m]) {
            continue;
        }
        // When no frame could be read the due frame stays, and the next call tries again.
        if (Write(render, kNames[m])) {
            due_[m] = -1;
            // The ripple stays out of taken_: its bit would make the value differ from kAll, and
            // done() would never hold.
            if (m == kRipple) {
                rippleTaken_ = true;
            } else {
                taken_ |= 1 << m;
            }
        }
    }
    // Steering comes after the pictures, so a pause is resumed in the same call that pictured it.
    if (bot != nullptr) {
        Steer(*bot);
    }
}

void ScreenshotPlan::Steer(AutoplayBot& bot) {
    ViewManageScript* views = Views();
    // The pause, once, over a duel in play after its first hit, while the bot is not drawing; it is
    // resumed once pictured.
    if (paused_ && Taken(kPause)) {
        paused_ = false;
        if (views != nullptr) {
            views->Resume();
        }
    }
    if (pauseWanted_ && !paused_ && phase_ == DuelPhase::Aiming && !bot.isAiming() && views != nullptr &&
        views->CanPause()) {
        pauseWanted_ = false;
        paused_ = true;
        views->Pause();
        // The signals' Arm would count from the next frame; this already runs within the current
        // one.
        ArmAt(kPause, frame_, kPauseShown);
    }
    // The boss stands still for his bar's picture.
    if (holdFire_ && Taken(kBoss)) {
        holdFire_ = false;
    }
    // Equal flags mean the bot was last told the opposite of what is wanted now, so it is told
    // only on a change.
    if (firing_ == holdFire_) {
        firing_ = !holdFire_;
        bot.shoot = firing_;
    }
    // Everything but the loss seen: miss after the next hit.
    if ((taken_ | (1 << kSettle)) == kAll && !Taken(kSettle) && phase_ == DuelPhase::Aiming && kills_ > 0 &&
        !missAsked_) {
        // With the six other moments taken, 63 | 64 gives kAll, 127. missAsked_ keeps this to one
        // request per duel.
        bot.ForceNextShot(AutoplayBot::Aim::Miss);
        missAsked_ = true;
    }
}

bool ScreenshotPlan::Write(RenderSystem& render, const char* name) {
    auto frame = render.ReadFrame();
    if (frame == nullptr) {
        return false;
    }
    const std::string path = (std::filesystem::path(dir_) / (std::string(name) + suffix_)).string();
    if (frame->WritePng(path)) {
        std::printf("screenshot: %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    }
    // True even after a failed write, or the same picture would be tried on every later frame and
    // the run would never count as done.
    return true;
}

}  // namespace canopy
