// The forest as the game lays it out, over many seeds and levels and a run of moves each: the trunks
// as drawn never stand fused (any two are a clear gap apart, or drawn as one), every branch in sight
// meets a drawn trunk, and its art carries the character's stand point where its template puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "config/DataManager.h"
#include "content/BranchTemplates.h"
#include "content/DuelTemplates.h"
#include "game/world/DuelBranches.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

// Centre to centre: the trunks are 1.2 units wide, so this leaves 0.6 of forest between them.
constexpr float kGap = 1.8f;
constexpr float kShared = 0.01f;

class TrunkSpacingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({});
        RegisterDuelTemplates();
    }
    void TearDown() override {
        EngineTest::TearDown();
        state_.End();
    }

    struct Branches : DuelBranches {
        static void Move() {
            if (GameObject* old = LastBranch.get()) {
                Object::Destroy(old);
            }
            LastBranch = LeadingBranch;
            LeadingBranch = TargetBranch;
        }
    };

    // Where a tree's trunk is drawn: its pieces, not its own place.
    static float TrunkX(const GameObject& tree) {
        const Transform& t = tree.transform();
        return t.childCount() > 0 ? t.GetChild(0).position().x : t.position().x;
    }

    // What is wrong with the forest as drawn now; empty when nothing is.
    static std::string Faults(const ForestManageScript& forest) {
        std::ostringstream out;
        const GameObject* trees[] = {forest.LeadingTree.get(), forest.LeftTargetTree.get(),
                                     forest.RightTargetTree.get()};
        std::vector<float> trunks;
        for (const GameObject* tree : trees) {
            if (tree != nullptr) {
                trunks.push_back(TrunkX(*tree));
            }
        }
        for (std::size_t i = 0; i < trunks.size(); ++i) {
            for (std::size_t j = i + 1; j < trunks.size(); ++j) {
                const float apart = std::fabs(trunks[i] - trunks[j]);
                if (apart >= kShared && apart < kGap - 1e-3f) {
                    out << " trunks at " << trunks[i] << " and " << trunks[j] << " are " << apart
                        << " apart;";
                }
            }
        }
        for (const GameObject* branch : {DuelBranches::LastBranch.get(), DuelBranches::LeadingBranch.get(),
                                         DuelBranches::TargetBranch.get()}) {
            if (branch == nullptr) {
                continue;
            }
            const Transform* art = branch->transform().Find("Sprite");
            const Transform* pos = branch->transform().Find(OneTreeSide::kStandPointName);
            if (art == nullptr || pos == nullptr) {
                out << " a branch without its art;";
                continue;
            }
            const float root = art->position().x;
            bool onTrunk = false;
            for (const float x : trunks) {
                onTrunk = onTrunk || std::fabs(x - root) < kShared;
            }
            if (!onTrunk) {
                out << " a branch drawn from " << root << " meets no trunk;";
            }
            // The template's art grows to the left of its root at scale 1. The character stands on
            // it: clear of the trunk's half width and short of the tip.
            const float stand = branch->GetComponent<OneTreeSide>()->GetStandPos().x;
            const float scale = art->localScale().x;
            const auto* sprite = art->gameObject().GetComponent<SpriteRenderer>();
            const float length =
                sprite != nullptr && sprite->sprite() ? sprite->sprite()->worldSize().x : 0.0f;
            const float along = (root - stand) * (scale > 0 ? 1.0f : -1.0f);
            if (along < 0.75f || along > length * std::fabs(scale) - 0.2f) {
                out << " a character stands " << along << " along a branch drawn "
                    << length * std::fabs(scale) << " long;";
            }
            if (std::fabs(scale) < 0.6f || std::fabs(scale) > 2.0f) {
                out << " a branch's art is drawn at " << scale << " times its length;";
            }
        }
        return out.str();
    }

    ProcessState state_;
};

TEST_F(TrunkSpacingTest, TrunksStandApartAndEveryBranchMeetsOneOverManySeedsLevelsAndMoves) {
    ASSERT_NE(DataManager::instance().GetLevelData(1), nullptr) << "the level rows are read";
    int placements = 0;
    int faulty = 0;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        for (const int level : {1, 4, 20, 60, 100}) {
            GameObject& world = GameObject::Create("MoveGroup");
            auto& forest =
                GameObject::Create("Forest", &world.transform()).AddComponent<ForestManageScript>();
            DuelTemplates::SetUpForest(forest);
            Random::InitState(seed);
            DuelBranches::Level = level;
            DuelBranches::LastBranch = nullptr;
            forest.InitForest();
            bool placed = forest.UpdateForest();
            for (int move = 0; placed && move < 8; ++move) {
                Tick();  // the trees dress themselves, right branches mirror
                ++placements;
                const std::string faults = Faults(forest);
                if (!faults.empty() && ++faulty <= 5) {
                    ADD_FAILURE() << "seed " << seed << ", level " << level << ", after move " << move << ":"
                                  << faults;
                }
                Branches::Move();
                placed = forest.UpdateForest();
            }
            Object::Destroy(&world);
            Tick();
        }
    }
    EXPECT_EQ(faulty, 0) << "of " << placements << " placements";
    EXPECT_GE(placements, 50 * 5 * 6) << "the forest keeps placing targets";
}

}  // namespace
}  // namespace canopy::testing
