/*
 * Plays the duel by queueing pointer input and reading back the scene's state. Each Step first
 * makes sure the scene is found, then may count down to a menu button, then advances the shot by
 * one frame. A shot runs through the phases Idle, Pressing, Pulling and Released; the input queued
 * in one step shows its effect through the game's IsMouseDown in a later one, so the phases wait
 * for that flag instead of assuming a press or release was taken. The shot's plan is drawn once,
 * before its reaction wait, while the aim point and the pull are worked out again on every Pulling
 * frame.
 */
#include "app/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "content/SceneLookup.h"
#include "game/duel/AimSolver.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

namespace {

// How high over the enemy a deliberate miss goes: far above any zone at the enemy's distance.
constexpr float kMissHeight = 3.5f;

}  // namespace

// The model is built from the skill as passed in, before the body clamps the stored copy;
// FromSkill does its own clamping, so both agree. A given player takes the place of the skill
// altogether.
AutoplayBot::AutoplayBot(BotSettings settings)
    : settings_(settings),
      random_(settings.seed),
      // Its own stream, so the shots of a seed do not depend on how long the menus took.
      hand_(settings.player.value_or(PlayerModel::FromSkill(settings.skill)), settings.seed ^ 0x9e3779b9u) {
    settings_.skill = std::clamp(settings_.skill, 0.0f, 1.0f);
}

// Looks the scene up again whenever the game reference is empty, and drops the hero and the phase
// with it, since both belong to the scene that went. The hero is sought separately because the
// controller may be there before its Leading is set. A true result promises a game and a camera
// but not a hero, so menus can be worked without one and StepShot checks for itself.
bool AutoplayBot::FindScene() {
    if (game_ == nullptr) {
        const SceneLookup scene = SceneLookup::Find();
        game_ = scene.game;
        camera_ = scene.camera;
        mainView_ = scene.mainView;
        settleView_ = scene.settleView;
        playButton_ = scene.playButton;
        mainButton_ = scene.mainButton;
        hero_ = nullptr;
        phase_ = Phase::Idle;
    }
    if (game_ != nullptr && hero_ == nullptr && game_->Leading != nullptr) {
        hero_ = game_->Leading->GetComponent<LeadingManageScript>();
    }
    return game_ != nullptr && camera_ != nullptr;
}

void AutoplayBot::Click(Vector2 at) {
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
}

void AutoplayBot::Step() {
    if (!FindScene()) {
        return;
    }
    if (useMenus) {
        StepMenus();
    }
    if (shoot) {
        StepShot();
    }
}

// The settlement view is asked first, so its button wins if both views are active. With no view up
// the countdown is cleared, and the next view gets a fresh wait.
void AutoplayBot::StepMenus() {
    GameObject* button = nullptr;
    if (settleView_ != nullptr && settleView_->activeSelf()) {
        button = mainButton_.get();
    } else if (mainView_ != nullptr && mainView_->activeSelf()) {
        button = playButton_.get();
    }
    if (button == nullptr) {
        menuWait_ = -1;
        return;
    }
    // A moment to read the view, as a player would, before the button.
    if (menuWait_ < 0) {
        // A draw of 30 clicks on the 31st step, this one included. The decrement then leaves -1,
        // so a button still showing after the click gets a new wait and another click.
        menuWait_ = 30 + std::uniform_int_distribution<int>(0, 30)(random_);
    }
    if (menuWait_-- == 0) {
        Click(SceneLookup::ScreenCentreOf(*button));
    }
}

Vector3 AutoplayBot::ChooseAimPoint(Aim aim) {
    return AimPointOf(*game_, aim);
}

Vector3 AutoplayBot::AimPointOf(const GameManageScript& game, Aim aim) {
    TargetManageScript* target =
        game.Target != nullptr ? game.Target->GetComponent<TargetManageScript>() : nullptr;
    GameObject* enemy = target != nullptr ? target->Target.get() : nullptr;
    if (enemy == nullptr) {
        return {};
    }
    auto zone = [&](const char* name) {
        // An enemy without a child of that name is aimed at by its own position.
        Transform* t = enemy->transform().Find(name);
        return t != nullptr ? t->position() : enemy->transform().position();
    };
    switch (aim) {
        case Aim::Head:
            return zone("Head");
        case Aim::Miss: {
            Vector3 p = zone("Head");
            p.y += kMissHeight;
            return p;
        }
        case Aim::Body:
        case Aim::Choose:
            break;
    }
    return zone("Body");
}

Vector2 AutoplayBot::PullPoint(Vector3 aimPoint) const {
    return PullPointFor(*hero_, *camera_, anchor_, aimPoint, plan_.aimError, plan_.pull, plan_.intendedPull);
}

// Works in a frame where the hero shoots toward positive x: facing mirrors the distance going in
// and the drag coming out. The start is the bow bone's offset added to the hero's position, or
// that position alone when there is no such bone.
Vector2 AutoplayBot::PullPointFor(const LeadingManageScript& hero, const Camera& camera, Vector2 anchor,
                                  Vector3 aimPoint, float errorRadians, float pull, float intendedPull) {
    const float facing = hero.FlipX ? -1.0f : 1.0f;
    Vector3 start = hero.transform().position();
    if (auto* display = hero.gameObject().GetComponent<ArmatureComponent>()) {
        if (Armature* armature = display->armature()) {
            if (Bone* bow = armature->GetBone("jian")) {
                start = {start.x + bow->globalX(), start.y + bow->globalY(), 0};
            }
        }
    }
    float gravity = -10.0f;
    if (GameObject* arrow = Resources::Load(LeadingManageScript::kArrowPath)) {
        if (auto* script = arrow->GetComponent<ArrowScript>()) {
            gravity = script->Gravity;
        }
    }
    // Speed follows the intended pull, not the drawn one, so a hand that falls short really loses
    // range. Beyond the cap nothing is gained: with a cap of 2, a pull of 2.3 counts as 2.
    const float speed = std::min(intendedPull, hero.MaxDistance) * hero._powerParameter;
    // Keeps the distance positive for the solver even when the enemy is level with the bow or
    // behind it.
    const float dx = std::max((aimPoint.x - start.x) * facing, 0.05f);
    const AimSolution aim = AimSolver::Solve(dx, aimPoint.y - start.y, speed, gravity, Time::fixedDeltaTime,
                                             LeadingManageScript::kMaxAim);
    const float e =
        std::clamp(aim.elevation + errorRadians, -LeadingManageScript::kMaxAim, LeadingManageScript::kMaxAim);

    // The drag runs opposite to the flight. Facing right with a pull of 2 and an elevation of 30
    // degrees, the finger ends about 1.73 left of the anchor and 1 below it, in world units. Both
    // conversions use the same depth, so the offset survives the way back to the screen.
    const Vector3 from = camera.ScreenToWorldPoint({anchor.x, anchor.y, camera.farClipPlane()});
    const Vector3 to{from.x - facing * pull * std::cos(e), from.y - pull * std::sin(e), from.z};
    const Vector3 screen = camera.WorldToScreenPoint(to);
    return {screen.x, screen.y};
}

void AutoplayBot::StepShot() {
    GameManageScript& game = *game_;
    if (hero_ == nullptr) {
        return;
    }
    switch (phase_) {
        case Phase::Idle: {
            TargetManageScript* target =
                game.Target != nullptr ? game.Target->GetComponent<TargetManageScript>() : nullptr;
            // If any of these fails during the wait, the plan is dropped and a new one is drawn
            // later, which uses up further numbers of the hand's stream.
            const bool ready = game.IsStartGame && game.IsCanShoot && !game.IsMouseDown &&
                               target != nullptr && target->HasTarget();
            if (!ready) {
                wait_ = -1;
                return;
            }
            if (wait_ < 0) {
                // Let the enemy land and the player look before drawing.
                plan_ = hand_.Next();
                wait_ = plan_.reactionFrames;
            }
            if (wait_-- > 0) {
                return;
            }
            shotAim_ = forced_;
            if (forced_ == Aim::Choose) {
                shotAim_ = plan_.head ? Aim::Head : Aim::Body;
            } else {
                // A forced shot loses its errors but keeps the reaction wait already served.
                plan_.aimError = 0;
                plan_.pull = plan_.intendedPull = kPull;
            }
            // Cleared as soon as it is copied, so the following shot is the plan's own choice
            // again.
            forced_ = Aim::Choose;
            // The thumb goes down in the lower middle of the screen, clear of the buttons.
            anchor_ = {static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.34f};
            pointer_ = anchor_;
            Input::InjectPointerDown(anchor_);
            phase_ = Phase::Pressing;
            frames_ = 0;
            return;
        }
        case Phase::Pressing:
            if (!game.IsMouseDown) {
                // The press gets three steps to be noticed; on the fourth the finger is lifted and
                // the shot starts over from Idle with a new plan.
                if (++frames_ > 3) {
                    Input::InjectPointerUp(pointer_);
                    phase_ = Phase::Idle;
                }
                return;
            }
            phase_ = Phase::Pulling;
            frames_ = 0;
            [[fallthrough]];
        case Phase::Pulling: {
            // The game has ended the draw by itself. The finger is lifted so that it does not stay
            // down, and the shot is not counted as released.
            if (!game.IsCanShoot || !game.IsMouseDown) {
                Input::InjectPointerUp(pointer_);
                phase_ = Phase::Idle;
                return;
            }
            aimPoint_ = ChooseAimPoint(shotAim_);
            const Vector2 wanted = PullPoint(aimPoint_);
            ++frames_;
            // The finger travels to the pull over a few frames, then follows the bow until it settles.
            constexpr int kTravel = 5;
            Vector2 next = wanted;
            // Frames 1 to 4 cover 20, 40, 60 and 80 percent of the way; from frame 5 the pointer
            // sits on the wanted point.
            if (frames_ < kTravel) {
                const float t = static_cast<float>(frames_) / kTravel;
                next = {anchor_.x + (wanted.x - anchor_.x) * t, anchor_.y + (wanted.y - anchor_.y) * t};
            }
            const float moved = std::hypot(next.x - pointer_.x, next.y - pointer_.y);
            pointer_ = next;
            Input::InjectPointerMove(pointer_);
            constexpr int kMinHold = 24;
            constexpr int kMaxHold = 90;
            // Settled means under a quarter of a pixel of movement since the last frame, at frame
            // 24 or later. Frame 90 ends the hold regardless, since a moving enemy or bow might
            // never let it settle.
            if ((frames_ >= kMinHold && moved < 0.25f) || frames_ >= kMaxHold) {
                phase_ = Phase::Released;
                frames_ = 0;
            }
            return;
        }
        case Phase::Released:
            // One more frame at the settled point so the hero's aim has read it, then let go.
            if (frames_++ == 0) {
                Input::InjectPointerUp(pointer_);
                ++released_;
                return;
            }
            // The next shot has to wait until the game has seen the finger lift; otherwise the old
            // press could pass for the new one.
            if (!game.IsMouseDown) {
                phase_ = Phase::Idle;
                wait_ = -1;
            }
            return;
    }
}

}  // namespace canopy
