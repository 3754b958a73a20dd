#pragma once
// The whole duel as the game lays it out, built from the content templates: "Main Camera" with its
// zoom controller, a "Canvas" with the score counter, level bar and back button, the game root with
// the controller, the scrolling group (forest, enemy container), background and hero. Progress goes
// to a fresh preferences file per test. The player acts through the real input path: presses, drags
// and releases injected at screen points, seen by the engine from the next frame.
//
// AimAt works out the drag that sends the hero's arrow through a world point by flying the arrow's
// own rule (launch at the hero's arrow bone, speed = pull x the level's "power", gravity per fixed
// step) over the aims the hero can take, re-reading the bone as the chest turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/DataManager.h"
#include "config/DataOneLine.h"
#include "content/ActorTemplates.h"
#include "content/DuelTemplates.h"
#include "content/EffectTemplates.h"
#include "content/HudTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/CameraController.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/Bone.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {

class FlowTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // the fixed step the arrow flies by

    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::Reset();
        Screen::SetSize(720, 1280);
        Random::InitState(7);
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("canopy-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        RemovePrefs();
        PlayerPrefs::Open(prefsFile_.string());
        RegisterDuelTemplates();
        RegisterActorTemplates();
        Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
        for (EventName e : {EventName::GameViewToGameView, EventName::GameViewToSettleView}) {
            EventCenter::AddListener(e, CallBack<>::FromLambda([this, e] { ++views_[e]; }));
        }
    }
    void TearDown() override {
        EventCenter::Reset();
        GameManageScript::LeadingBranch = nullptr;
        GameManageScript::TargetBranch = nullptr;
        GameManageScript::LastBranch = nullptr;
        GameManageScript::Level = 1;
        Haptics::SetBackend(nullptr);
        Resources::ClearTemplates();
        EngineTest::TearDown();
        PlayerPrefs::Close();
        RemovePrefs();
    }
    void RemovePrefs() const {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::error_code ignored;
            std::filesystem::remove(prefsFile_.string() + suffix, ignored);
        }
    }

    // Builds the scene, runs the controller's first frame (it subscribes to the bus), then builds
    // the first duel behind the main view, as the view switcher does at start-up.
    void BuildScene() {
        GameObject& camObject = GameObject::Create("Main Camera");
        camera_ = &camObject.AddComponent<Camera>();
        camObject.AddComponent<CameraController>();

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        GameObject& score = GameObject::Create("ScoreUI", &canvas.transform());
        score.AddComponent<Text>();
        bar_ = &HudTemplates::BuildLevelBar(canvas.transform());
        GameObject& back = GameObject::Create("BackBtnUI", &canvas.transform());

        GameObject& root = GameObject::Create("GameRoot");
        GameObject& moveGroup = GameObject::Create("MoveGroup", &root.transform());
        GameObject& forestObject = GameObject::Create("Forest", &moveGroup.transform());
        forest_ = &forestObject.AddComponent<ForestManageScript>();
        DuelTemplates::SetUpForest(*forest_);
        GameObject& targetObject = GameObject::Create("Target", &moveGroup.transform());
        target_ = &targetObject.AddComponent<TargetManageScript>();
        GameObject& bgObject = GameObject::Create("BG", &root.transform());
        DuelTemplates::SetUpBackground(bgObject.AddComponent<BGManageScript>());
        GameObject& effects =
            Object::Instantiate(*Resources::Load(EffectTemplates::kEffectGroup), &root.transform());
        GameObject& heroEffects = GameObject::Create("Effect", &root.transform());
        GameObject& hero = Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &root.transform());
        hero_ = hero.GetComponent<LeadingManageScript>();
        ActorTemplates::SetUpLeading(*hero_, effects, heroEffects, Resources::Load(HudTemplates::kHintUI));
        ActorTemplates::SetUpTarget(*target_, effects);

        blackScreen_ = &GameObject::Create("BlackScreen");
        blackScreen_->SetActive(false);

        game_ = &root.AddComponent<GameManageScript>();
        game_->GestureAni = Resources::Load(ActorTemplates::kGesture);
        game_->MainCamera = camObject;
        game_->MoveGroup = moveGroup;
        game_->BG = bgObject;
        game_->Forest = forestObject;
        game_->Leading = hero;
        game_->Target = targetObject;
        game_->ScoreUI = score;
        game_->TiaoUI = bar_->gameObject();
        game_->TextUI = Resources::Load(HudTemplates::kTextUI);
        game_->BackBtnUI = back;
        game_->SuccessParticle = Resources::Load(HudTemplates::kSuccessParticle);
        game_->BlackScreen = *blackScreen_;
        Tick();
        game_->InitGame();
        Tick();
    }

    // The main view's play button: glide into the duel and wait until shooting is allowed.
    void Enter() {
        game_->EnterGame();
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

    // Closest approach to `goal` of an arrow launched from `from` at chest turn `theta` (radians),
    // flying the arrow's rule until it leaves the play area.
    float Approach(Vector3 from, float theta, Vector3 goal) const {
        const bool flip = hero_->FlipX;
        const float degrees = theta * 57.29578f;
        const float a = (flip ? degrees : -degrees) / 57.29578f;
        const float dir = flip ? -1.0f : 1.0f;
        const float speed = hero_->MaxDistance * Power();
        const float vx = dir * std::cos(a) * speed;
        const float vy = dir * std::sin(a) * speed;
        const float width =
            camera_->orthographicSize() * ArrowScript::kDesignAspect + ArrowScript::kAreaMargin;
        const float height = camera_->orthographicSize() + ArrowScript::kAreaMargin;
        float x = from.x;
        float y = from.y;
        float t = 0;
        float best = 1e9f;
        for (int n = 0; n < 2000 && std::fabs(x) < width && y > -height; ++n) {
            t += kStep;
            x += vx * kStep;
            y += (vy + Gravity() * t) * kStep;
            best = std::min(best, std::hypot(x - goal.x, y - goal.y));
        }
        return best;
    }
    float Power() const {
        return DataManager::instance().GetLevelData(GameManageScript::Level)->GetFloat("power");
    }
    float Gravity() const { return Resources::Load("Prefab/Arrow")->GetComponent<ArrowScript>()->Gravity; }

    // The chest turn (radians) whose arrow passes through `goal`, flown from `from`: of the arcs that
    // get there (a low one and a high one), the flattest, so the arrow comes in from the side and
    // meets the aimed zone before the one above it.
    float BestTheta(Vector3 from, Vector3 goal) const {
        constexpr float kThrough = 0.08f;
        constexpr float kStepTheta = 0.001f;
        std::vector<float> miss;
        for (float t = -LeadingManageScript::kMaxAim; t <= LeadingManageScript::kMaxAim; t += kStepTheta) {
            miss.push_back(Approach(from, t, goal));
        }
        std::size_t best = 0;
        for (std::size_t i = 0; i < miss.size(); ++i) {
            if (miss[i] < miss[best]) {
                best = i;
            }
        }
        // The elevation is -theta either way the hero faces, so the flattest arc has the largest theta.
        for (std::size_t i = miss.size(); i-- > 0;) {
            const bool localLeast =
                (i == 0 || miss[i] <= miss[i - 1]) && (i + 1 == miss.size() || miss[i] <= miss[i + 1]);
            if (localLeast && miss[i] < kThrough) {
                best = i;
                break;
            }
        }
        return -LeadingManageScript::kMaxAim + static_cast<float>(best) * kStepTheta;
    }

    // A full draw at chest turn `theta` from the press at `press` (screen pixels).
    Vector2 DragEnd(Vector2 press, float theta) const {
        const float pull = (hero_->MaxDistance + 0.5f) * PixelsPerUnit();
        const float away = hero_->FlipX ? 1.0f : -1.0f;  // pulled away from the enemy, slingshot style
        return {press.x + away * pull * std::cos(theta), press.y + pull * std::sin(theta)};
    }

    // Presses in the lower part of the screen, drags to aim through `goal` and releases.
    void ShootAt(Vector3 goal) {
        const Vector2 press{360, 400};
        Input::InjectPointerDown(press);
        Tick();
        float theta = BestTheta(ArrowBone(), goal);
        for (int i = 0; i < 3; ++i) {  // the bone turns with the chest: aim again from where it is now
            Input::InjectPointerMove(DragEnd(press, theta));
            Tick();
            theta = BestTheta(ArrowBone(), goal);
        }
        Input::InjectPointerMove(DragEnd(press, theta));
        Tick();
        Input::InjectPointerUp(DragEnd(press, theta));
        Tick();
    }
    // A shot straight down: it leaves the play area at the bottom without touching anyone.
    void ShootMiss() {
        const Vector2 press{360, 400};
        Input::InjectPointerDown(press);
        Tick();
        Input::InjectPointerMove(DragEnd(press, LeadingManageScript::kMaxAim));
        Tick();
        Input::InjectPointerUp(DragEnd(press, LeadingManageScript::kMaxAim));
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

    int Score() const { return std::atoi(game_->ScoreUI->GetComponent<Text>()->text().c_str()); }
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

    std::filesystem::path prefsFile_;
    Camera* camera_ = nullptr;
    GameManageScript* game_ = nullptr;
    LeadingManageScript* hero_ = nullptr;
    TargetManageScript* target_ = nullptr;
    ForestManageScript* forest_ = nullptr;
    TiaoUIScript* bar_ = nullptr;
    GameObject* blackScreen_ = nullptr;
    std::map<EventName, int> views_;
};

}  // namespace canopy::testing
