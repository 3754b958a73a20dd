/*
 * Turns the duel's signals into sound, hit-stop, slow motion, camera shake and the "MISS" word.
 * Listen ties the handlers to the controller's signals; the handlers play sounds and start
 * effects, and Update counts those down frame by frame. Hit-stop and slow motion share one
 * borrowed time scale: SetScale takes it, GiveTimeBack returns it, and a setScale_ other than 0
 * marks the loan as open.
 */
#include "game/duel/DuelFeel.h"

#include <algorithm>

#include "audio/SoundConfig.h"
#include "game/duel/DuelObjects.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/GameSound.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TextUIScript.h"
#include "game/flow/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace canopy {

using duel::ComponentOn;
using duel::CopyOf;

void DuelFeel::OnEnable() {
    // A copied component starts with game_ empty, so it finds the controller on its own object and
    // not the one the original listened to.
    if (game_ == nullptr) {
        game_ = gameObject().GetComponent<GameManageScript>();
    }
    Listen(true);
}

void DuelFeel::OnDisable() {
    Listen(false);
    stopFrames_ = 0;
    slow_ = false;
    GiveTimeBack();
    MoveCamera({});
    shakeLeft_ = 0;
}

void DuelFeel::Listen(bool on) {
    GameManageScript* game = game_.get();
    // Calls that change nothing stop here, so a second enable can't add the handlers twice.
    if (game == nullptr || on == listening_) {
        return;
    }
    listening_ = on;
    DuelSignals& s = game->Signals;
    const auto judged = Callback<const ShotJudgement&>::Bind(this, &DuelFeel::Judged);
    const auto cancelled = Callback<>::Bind(this, &DuelFeel::Cancelled);
    const auto lost = Callback<int, bool>::Bind(this, &DuelFeel::Lost);
    const auto loosed = Callback<>::Bind(this, &DuelFeel::Loosed);
    const auto struck = Callback<>::Bind(this, &DuelFeel::Struck);
    const auto started = Callback<const DuelDigest&>::Bind(this, &DuelFeel::Started);
    const auto ended = Callback<const DuelDigest&, DuelEnd>::Bind(this, &DuelFeel::Ended);
    if (on) {
        s.ShotJudged.Add(judged);
        s.DrawCancelled.Add(cancelled);
        s.RunLost.Add(lost);
        s.AnswerLoosed.Add(loosed);
        s.HeroStruck.Add(struck);
        s.DuelStarted.Add(started);
        s.DuelEnded.Add(ended);
    } else {
        // Removal hands over callbacks bound anew from the same object and methods, so this list
        // has to match the one above, or a handler stays attached after disabling.
        s.ShotJudged.Remove(judged);
        s.DrawCancelled.Remove(cancelled);
        s.RunLost.Remove(lost);
        s.AnswerLoosed.Remove(loosed);
        s.HeroStruck.Remove(struck);
        s.DuelStarted.Remove(started);
        s.DuelEnded.Remove(ended);
    }
}

// ----- the moments ------------------------------------------------------------------------------

void DuelFeel::Judged(const ShotJudgement& shot) {
    if (shot.zone == ShotZone::Miss) {
        SoundConfig::Play(shot.fatal ? GameSound::FatalMiss : GameSound::FreeMiss);
        ShowMiss();
        return;
    }
    const bool head = shot.zone == ShotZone::Head;
    // A head shot on the boss holds 5 + 2 = 7 frames and shakes by 0.09 + 0.04 = 0.13; a body hit
    // on a monster holds 3 and shakes by 0.05.
    stopFrames_ = (head ? kHeadStopFrames : kBodyStopFrames) + (shot.boss ? kBossStopExtra : 0);
    SetScale(kStopScale);
    Shake((head ? kHeadShake : kBodyShake) + (shot.boss ? kBossShakeExtra : 0.0f));
}

void DuelFeel::FollowArrow() {
    const GameManageScript* game = game_.get();
    const auto* hero = game != nullptr ? ComponentOn<LeadingManageScript>(game->Leading) : nullptr;
    const GameObject* arrow = hero != nullptr ? hero->ArrowRender.get() : nullptr;
    // With no arrow showing, the last place seen is kept, which is what ShowMiss needs once the
    // arrow is gone.
    if (arrow != nullptr) {
        arrowAt_ = arrow->transform().position();
        arrowSeen_ = true;
    }
}

void DuelFeel::ShowMiss() {
    FollowArrow();  // where it is as it leaves
    const GameManageScript* game = game_.get();
    if (!arrowSeen_ || game == nullptr) {
        return;
    }
    if (GameObject* word = CopyOf(game->TextUI).get()) {
        if (auto* text = word->GetComponent<TextUIScript>()) {
            text->InitMiss(arrowAt_);
        }
    }
    arrowSeen_ = false;
}

void DuelFeel::Cancelled() {
    SoundConfig::Play(GameSound::DrawCancel);
}

void DuelFeel::Lost(int score, bool newBest) {
    (void)score;
    (void)newBest;
    SoundConfig::Play(GameSound::EnemyDraw);
}

void DuelFeel::Loosed() {
    SoundConfig::Play(GameSound::EnemyRelease);
    if (GameSettings::ReducedMotion()) {
        return;
    }
    stopFrames_ = 0;
    slow_ = true;
    slowLeft_ = kSlowMostSeconds;
    SetScale(kSlowScale);
}

void DuelFeel::Struck() {
    if (slow_) {
        slow_ = false;
        GiveTimeBack();
    }
    Shake(kStruckShake);
}

void DuelFeel::Started(const DuelDigest& digest) {
    (void)digest;
    SoundConfig::Play(GameSound::LevelStart);
}

void DuelFeel::Ended(const DuelDigest& digest, DuelEnd end) {
    (void)digest;
    (void)end;
    // Whatever way the duel ended, the next one starts at full speed.
    stopFrames_ = 0;
    slow_ = false;
    GiveTimeBack();
}

// ----- time and the view ------------------------------------------------------------------------

void DuelFeel::SetScale(float scale) {
    if (Time::timeScale == 0) {
        return;  // the pause holds time; it gives back what it found
    }
    // Only the first change since time was given back records the old scale. From 1, a hit-stop at
    // 0.02 followed by slow motion at 0.35 still leaves 1 in scaleBefore_.
    if (setScale_ == 0) {
        scaleBefore_ = Time::timeScale;
    }
    setScale_ = scale;
    Time::timeScale = scale;
}

void DuelFeel::GiveTimeBack() {
    if (setScale_ == 0) {
        return;
    }
    // A pause opened meanwhile keeps time still and restores this scale when it closes; the next
    // frame that runs gives it back.
    if (Time::timeScale == 0) {
        return;
    }
    Time::timeScale = scaleBefore_;
    setScale_ = 0;
}

void DuelFeel::Update() {
    FollowArrow();
    if (Time::timeScale == 0) {
        return;  // the pause: hit-stop frames, slow motion and the shake wait for it
    }
    if (stopFrames_ > 0) {
        --stopFrames_;
        if (stopFrames_ == 0) {
            if (slow_) {
                SetScale(kSlowScale);
            } else {
                GiveTimeBack();
            }
        }
    } else if (slow_) {
        // Counted in real time, since scaled time would stretch the 2.5 s limit to about 7 s at a
        // rate of 0.35.
        slowLeft_ -= Time::unscaledDeltaTime;
        if (slowLeft_ <= 0) {
            slow_ = false;
            GiveTimeBack();
        }
    } else if (setScale_ != 0) {
        GiveTimeBack();  // asked for while the pause held time
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ -= Time::unscaledDeltaTime;
        if (shakeLeft_ <= 0) {
            MoveCamera({});
        } else {
            // A small deterministic jitter of its own (the game's random numbers are not touched),
            // fading out over the shake.
            shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1,
            // which a float holds exactly; a * 2 - 1 below spreads it over -1 to 1.
            const float a = static_cast<float>(shakeSeed_ >> 8) / static_cast<float>(1u << 24);
            shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
            const float b = static_cast<float>(shakeSeed_ >> 8) / static_cast<float>(1u << 24);
            const float fade = shakeLeft_ / kShakeSeconds;
            // With 0.11 s of 0.22 s left, a shake of 0.16 moves the view by at most 0.08 on either
            // axis.
            const float size = shakeAmplitude_ * fade;
            MoveCamera({(a * 2 - 1) * size, (b * 2 - 1) * size, 0});
        }
    }
}

void DuelFeel::Shake(float amplitude) {
    if (GameSettings::ReducedMotion()) {
        return;
    }
    // A weaker shake doesn't shrink one still running: 0.05 during 0.16 stays at 0.16, and the
    // time starts afresh. Once a shake is over, its strength no longer counts.
    shakeAmplitude_ = std::max(amplitude, shakeLeft_ > 0 ? shakeAmplitude_ : 0.0f);
    shakeLeft_ = kShakeSeconds;
}

void DuelFeel::MoveCamera(Vector3 offset) {
    const GameManageScript* game = game_.get();
    GameObject* camera = game != nullptr ? game->MainCamera.get() : nullptr;
    if (camera == nullptr) {
        offset_ = {};
        return;
    }
    Transform& t = camera->transform();
    const Vector3 p = t.position();
    // Only the old offset is taken off, so whatever else moved the camera since the last frame is
    // kept.
    t.SetPosition({p.x - offset_.x + offset.x, p.y - offset_.y + offset.y, p.z});
    offset_ = offset;
}

}  // namespace canopy
