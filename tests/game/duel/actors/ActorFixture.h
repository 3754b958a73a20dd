#pragma once
// A live duel scene the way the controller lays it out: "Main Camera" at the origin (orthographic
// size 6.4 on the 720 x 1280 design screen, so 100 pixels are one world unit), the game root with
// the scrolling group and the enemy container, an instance of the effect group, the hero's effect
// container, a "Canvas", and branches for the hero and the enemy to stand on. Haptics are recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ActorTemplates.h"
#include "content/DuelTemplates.h"
#include "content/EffectTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {

class ActorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({.haptics = true});
        haptics_ = state_.haptics();
        RegisterDuelTemplates();
        RegisterActorTemplates();

        camera_ = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera_->SetOrthographicSize(6.4f);
        GameObject::Create("Canvas");
        root_ = &GameObject::Create("GameRoot");
        moveGroup_ = &GameObject::Create("MoveGroup", &root_->transform());
        effects_ = &Object::Instantiate(*Resources::Load(EffectTemplates::kEffectGroup), &root_->transform());
        heroEffects_ = &GameObject::Create("Effect", &root_->transform());
        GameManageScript::LeadingBranch = &MakeBranch("LeadingBranch", {-1.2f, -2.0f, 0});
        GameManageScript::TargetBranch = &MakeBranch("TargetBranch", {2.4f, 0.5f, 0});
    }
    void TearDown() override {
        EngineTest::TearDown();
        state_.End();
    }

    // A branch whose stand point lies 0.7 from its origin (to the left, as branch templates grow).
    GameObject& MakeBranch(const char* name, Vector3 origin) {
        GameObject& b = GameObject::Create(name, &moveGroup_->transform());
        b.transform().SetPosition(origin);
        b.AddComponent<OneTreeSide>();
        GameObject::Create(OneTreeSide::kStandPointName, &b.transform())
            .transform()
            .SetLocalPosition({-0.7f, 0, 0});
        return b;
    }
    static Vector3 StandOf(const Ref<GameObject>& branch) {
        return branch->GetComponent<OneTreeSide>()->GetStandPos();
    }

    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Every live ArrowScript at the scene's root.
    std::vector<ArrowScript*> Arrows() const {
        std::vector<ArrowScript*> found;
        for (GameObject* o : engine_->activeScene().GetRootGameObjects()) {
            if (auto* a = o->GetComponent<ArrowScript>(); a != nullptr && !o->IsDestroyPending()) {
                found.push_back(a);
            }
        }
        return found;
    }

    // Names of the direct children of `o`, without the copy suffix.
    static std::vector<std::string> ChildNames(const GameObject& o) {
        std::vector<std::string> names;
        for (const auto& c : o.children()) {
            if (c->IsDestroyPending()) {
                continue;
            }
            std::string n = c->name;
            if (const auto at = n.find("(Clone)"); at != std::string::npos) {
                n.erase(at);
            }
            names.push_back(n);
        }
        return names;
    }

    static Armature& SkeletonOf(const GameObject& o) {
        auto* display = o.GetComponentInChildren<ArmatureComponent>(true);
        if (display == nullptr || display->armature() == nullptr) {
            throw std::runtime_error(o.name + " has no skeleton (art data missing?)");
        }
        return *display->armature();
    }
    static std::string Playing(const GameObject& o) { return SkeletonOf(o).animation().lastAnimationName(); }

    // Frames of 1/60 s covering `seconds`.
    void Wait(float seconds) { Tick(static_cast<int>(std::ceil(seconds / kFrame)) + 1); }

    Camera* camera_ = nullptr;
    GameObject* root_ = nullptr;
    GameObject* moveGroup_ = nullptr;
    GameObject* effects_ = nullptr;
    GameObject* heroEffects_ = nullptr;
    RecordingHapticsBackend* haptics_ = nullptr;
    ProcessState state_;
};

}  // namespace canopy::testing
