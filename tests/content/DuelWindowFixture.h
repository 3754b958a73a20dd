#pragma once
// A duel drawn for real, headless: an engine with the offscreen GL ES window at the design size, the
// duel's templates registered, and the world (background and forest with the first pair of
// branches) laid out and centred on the pair. Skips when no offscreen context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "content/DuelTemplates.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {

class DuelWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<GameWindow>(WindowOptions{"duel", 720, 1280, true, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        state_.Begin({});
        RegisterDuelTemplates();
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
        state_.End();
    }

    struct World {
        ForestManageScript* forest = nullptr;
        Vector3 hero;   // the hero's stand point, on screen
        Vector3 enemy;  // the target's stand point, on screen
    };
    // "Main Camera" at the origin (orthographic size 6.4), the background and the forest laid out
    // with `seed`, the world moved so the pair's midpoint (raised by `lift`) is at the origin.
    World BuildWorld(std::uint32_t seed, float lift = 0.0f) {
        GameObject::Create("Main Camera").AddComponent<Camera>().SetOrthographicSize(6.4f);
        GameObject& world = GameObject::Create("MoveGroup");
        auto& bg = GameObject::Create("BG", &world.transform()).AddComponent<BGManageScript>();
        DuelTemplates::SetUpBackground(bg);
        auto& forest = GameObject::Create("Forest", &world.transform()).AddComponent<ForestManageScript>();
        DuelTemplates::SetUpForest(forest);
        Random::InitState(seed);
        bg.InitBg();
        forest.InitForest();
        World w;
        w.forest = &forest;
        if (!forest.UpdateForest()) {
            ADD_FAILURE() << "the forest placed no target branch";
            return w;
        }
        const Vector3 a = GameManageScript::LeadingBranch->GetComponent<OneTreeSide>()->GetStandPos();
        const Vector3 b = GameManageScript::TargetBranch->GetComponent<OneTreeSide>()->GetStandPos();
        const Vector3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2 + lift, 0};
        world.transform().SetPosition(Vector3::zero() - mid);
        w.hero = a - mid;
        w.enemy = b - mid;
        Tick();  // trees dress themselves, right branches mirror
        return w;
    }

    std::unique_ptr<GameWindow> window_;
    ProcessState state_;
};

}  // namespace canopy::testing
