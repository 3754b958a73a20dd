#pragma once
// The whole duel in the game's own scene (GameScene::Build, loaded as the program loads it): the
// camera with its zoom controller, the game view with the controller, the scrolling group (forest,
// background, enemy container) and the hero, the canvas with the level bar, score counter, back
// button and the two views, and the view switcher, which builds the first duel behind the main view.
// Progress goes to a fresh preferences file per test. The player acts through the real input path:
// presses, drags and releases injected at screen points, seen by the engine from the next frame.
//
// ShootAt aims as the autoplay bot does, with AimSolver over the arrow's own flight rule (launch at
// the hero's arrow bone, speed = pull x the level's "power", gravity per fixed step), re-aiming as
// the chest turns and the bone moves with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "content/GameScene.h"
#include "game/duel/AimSolver.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/CameraController.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/MainManageScript.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/Bone.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {

class FlowTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // the fixed step the arrow flies by

    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({.prefs = true, .haptics = true});
        Screen::SetSize(720, 1280);
        Random::InitState(7);
        for (EventName e : {EventName::GameViewToGameView, EventName::GameViewToSettleView}) {
            EventCenter::AddListener(e, CallBack<>::FromLambda([this, e] { ++views_[e]; }));
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        state_.End();
    }

    // Loads the game scene; the view switcher starts and builds the first duel behind the main view.
    void BuildScene() {
        GameScene::Register(engine());
        engine().LoadSceneNow(GameScene::kName);
        Tick();
        GameObject* view = GameObject::Find("GameView");
        ASSERT_NE(view, nullptr);
        game_ = view->GetComponent<GameManageScript>();
        ASSERT_NE(game_, nullptr);
        camera_ = game_->MainCamera->GetComponent<Camera>();
        hero_ = game_->Leading->GetComponent<LeadingManageScript>();
        target_ = game_->Target->GetComponent<TargetManageScript>();
        forest_ = game_->Forest->GetComponent<ForestManageScript>();
        bar_ = game_->TiaoUI->GetComponent<TiaoUIScript>();
        main_ = GameObject::Find("MainView")->GetComponent<MainManageScript>();
        ASSERT_TRUE(camera_ != nullptr && hero_ != nullptr && target_ != nullptr && forest_ != nullptr &&
                    bar_ != nullptr && main_ != nullptr);
        Tick();
    }

    // The main view's play button: glide into the duel and wait until shooting is allowed.
    void Enter() {
        main_->OnClickGameBtn();
        Wait(1.1f);
        ASSERT_TRUE(game_->IsCanShoot);
    }

    void Wait(float seconds) { Tick(static_cast<int>(std::ceil(seconds / kFrame)) + 1); }
    // Ticks until `done` holds (true) or `seconds` pass (false).
    template <class F>
    bool WaitFor(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            Tick();
        }
        return done();
    }

    // Frames ticked until `done` holds (0 when it holds already); -1 when it does not within `limit`.
    template <class F>
    int FramesUntil(F done, int limit = 900) {
        for (int n = 0; n <= limit; ++n) {
            if (done()) {
                return n;
            }
            Tick();
        }
        return -1;
    }

    // The animation last played on the skeleton under `o`; "" when it has none.
    static std::string AnimationOf(const GameObject* o) {
        const auto* display = o != nullptr ? o->GetComponentInChildren<ArmatureComponent>(true) : nullptr;
        Armature* armature = display != nullptr ? display->armature() : nullptr;
        return armature != nullptr ? armature->animation().lastAnimationName() : "";
    }

    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    float PixelsPerUnit() const {
        return static_cast<float>(Screen::height()) / (2 * camera_->orthographicSize());
    }

    // The centre of the enemy's zone "Head" or "Body" (world).
    Vector3 ZoneOf(const char* name) const {
        GameObject* enemy = target_->Target.get();
        if (enemy == nullptr) {
            throw std::runtime_error("no enemy standing");
        }
        Transform* zone = enemy->transform().Find(name);
        if (zone == nullptr) {
            throw std::runtime_error(std::string("enemy has no zone ") + name);
        }
        // From the transform: the collider's body follows it only at the next physics step.
        const auto* box = zone->gameObject().GetComponent<BoxCollider2D>();
        const Vector2 offset = box != nullptr ? box->offset() : Vector2{};
        return {zone->position().x + offset.x, zone->position().y + offset.y, 0};
    }

    // The hero's arrow bone, world.
    Vector3 ArrowBone() const {
        auto* display = hero_->GetComponent<ArmatureComponent>();
        Bone* bone = display != nullptr && display->armature() != nullptr
                         ? display->armature()->GetBone("jian")
                         : nullptr;
        const Vector3 p = hero_->transform().position();
        return bone != nullptr ? Vector3{p.x + bone->globalX(), p.y + bone->globalY(), 0} : p;
    }
    float Gravity() const { return Resources::Load("Prefab/Arrow")->GetComponent<ArrowScript>()->Gravity; }

    // The elevation (radians above the horizontal, toward the enemy) whose arrow, launched from the
    // bone where it is now at a full draw, passes through `goal`: the lower arc, so the arrow comes
    // in from the side and meets the aimed zone before the one above it.
    float Elevation(Vector3 goal) const {
        const Vector3 from = ArrowBone();
        const float facing = hero_->FlipX ? -1.0f : 1.0f;
        const float speed = hero_->MaxDistance * hero_->_powerParameter;
        const float dx = std::max((goal.x - from.x) * facing, 0.05f);
        return AimSolver::Solve(dx, goal.y - from.y, speed, Gravity(), kStep, LeadingManageScript::kMaxAim)
            .elevation;
    }

    // A full draw aiming at `elevation` from the press at `press` (screen pixels): pulled back away
    // from the enemy and down, slingshot style.
    Vector2 DragEnd(Vector2 press, float elevation) const {
        const float pull = (hero_->MaxDistance + 0.5f) * PixelsPerUnit();
        const float facing = hero_->FlipX ? -1.0f : 1.0f;
        return {press.x - facing * pull * std::cos(elevation), press.y - pull * std::sin(elevation)};
    }

    // Presses in the lower part of the screen, drags to aim through `goal` and releases.
    void ShootAt(Vector3 goal) {
        const Vector2 press{360, 400};
        Input::InjectPointerDown(press);
        Tick();
        for (int i = 0; i < 4; ++i) {  // the bone turns with the chest: aim again from where it is now
            Input::InjectPointerMove(DragEnd(press, Elevation(goal)));
            Tick();
        }
        const Vector2 end = DragEnd(press, Elevation(goal));
        Input::InjectPointerMove(end);
        Tick();
        Input::InjectPointerUp(end);
        Tick();
    }
    // A shot straight down: it leaves the play area at the bottom without touching anyone.
    void ShootMiss() {
        const Vector2 press{360, 400};
        Input::InjectPointerDown(press);
        Tick();
        Input::InjectPointerMove(DragEnd(press, -LeadingManageScript::kMaxAim));
        Tick();
        Input::InjectPointerUp(DragEnd(press, -LeadingManageScript::kMaxAim));
        Tick();
    }
    // Shoots at the zone and waits until the arrow has been judged.
    void Hit(const char* zone) {
        Vector3 goal = ZoneOf(zone);
        if (std::string(zone) == "Body") {
            goal.y -= 0.17f;  // low in the body: a steep arrow's length must not reach up into the head
        }
        ShootAt(goal);
        ASSERT_TRUE(game_->IsShooting) << "the release did not shoot";
        ASSERT_TRUE(WaitFor([this] { return !game_->IsShooting; }, 3.0f)) << "the arrow was never judged";
    }
    // Waits until the world has moved on and shooting is allowed again.
    bool WaitCanShoot(float seconds = 3.0f) {
        return WaitFor([this] { return game_->IsCanShoot; }, seconds);
    }

    int Score() const {
        return std::atoi(game_->ScoreUI->GetComponentInChildren<Text>(true)->text().c_str());
    }
    int Views(EventName e) const {
        auto it = views_.find(e);
        return it == views_.end() ? 0 : it->second;
    }
    // Live root objects whose name starts with `prefix`.
    int Roots(const std::string& prefix) const {
        int n = 0;
        for (GameObject* o : engine_->activeScene().GetRootGameObjects()) {
            if (!o->IsDestroyPending() && o->name.rfind(prefix, 0) == 0) {
                ++n;
            }
        }
        return n;
    }

    ProcessState state_;
    Camera* camera_ = nullptr;
    GameManageScript* game_ = nullptr;
    LeadingManageScript* hero_ = nullptr;
    TargetManageScript* target_ = nullptr;
    ForestManageScript* forest_ = nullptr;
    TiaoUIScript* bar_ = nullptr;
    MainManageScript* main_ = nullptr;
    std::map<EventName, int> views_;
};

}  // namespace canopy::testing
