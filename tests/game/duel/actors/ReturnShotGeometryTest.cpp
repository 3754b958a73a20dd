// The enemy's answering arrow over the shipped levels: for the far and near corners of every level's
// "width" and "height" ranges, a monster or the boss standing at the target's stand point, aiming at
// the hero's chest as the controller asks it to, puts its arrow into the hero's zone. A layout that
// fails is a data or zone-size fault, not a test to loosen.
#include <cmath>

#include "ActorFixture.h"
#include "config/DataManager.h"
#include "config/app/AppConfig.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"

namespace canopy::testing {
namespace {

class ReturnShotGeometryTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        container_ = &GameObject::Create("Target", &moveGroup_->transform());
        target_ = &container_->AddComponent<TargetManageScript>();
        ActorTemplates::SetUpTarget(*target_, *effects_);
        GameObject& heroObject =
            Object::Instantiate(*Resources::Load(ActorTemplates::kLeading), &root_->transform());
        hero_ = heroObject.GetComponent<LeadingManageScript>();
        EventCenter::AddListener(EventName::ShootLeading, CallBack<>::FromLambda([this] { ++hits_; }));
        Random::InitState(11);
    }

    // Puts the pair at the layout, centred on the origin as the controller scrolls it, with the
    // camera widened to fit them as the controller zooms it; returns whether the answer hit.
    bool AnswerHits(float dx, float dy, bool boss) {
        const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
        const float width = std::fmax(std::fabs(dx) + 1.0f, 7.2f);
        camera_->SetOrthographicSize(width > 7.2f ? width / (2.0f * aspect) : 6.4f);
        GameManageScript::LeadingBranch->transform().SetPosition({-dx / 2 + 0.7f, -dy / 2, 0});
        GameManageScript::TargetBranch->transform().SetPosition({dx / 2 + 0.7f, dy / 2, 0});

        // A fresh enemy facing the hero.
        for (const auto& child : container_->children()) {
            Object::Destroy(child.get());
        }
        Tick();
        const bool enemyFlip = dx < 0;  // the enemies' art faces left
        if (boss) {
            target_->CreateBoss(enemyFlip);
        } else {
            target_->CreateMonster(enemyFlip);
        }
        hero_->transform().SetPosition(StandOf(GameManageScript::LeadingBranch));
        hero_->UpdateLeading(dx < 0);
        Wait(0.6f);  // landed

        const int before = hits_;
        target_->ShootLeading(hero_->GetChestBonePos());
        Wait(1.4f);
        return hits_ - before == 1;
    }

    GameObject* container_ = nullptr;
    TargetManageScript* target_ = nullptr;
    LeadingManageScript* hero_ = nullptr;
    int hits_ = 0;
};

TEST_F(ReturnShotGeometryTest, TheAnswerReachesTheHeroAtEveryLevelsCorners) {
    const DataManager& data = DataManager::instance();
    int failures = 0;
    int flown = 0;
    for (int level = 1; level <= AppConfig::LEVEL_SUM; ++level) {
        const DataOneLine* row = data.GetLevelData(level);
        ASSERT_NE(row, nullptr) << level;
        const auto w = row->GetFloatArray("width");
        const auto h = row->GetFloatArray("height");
        ASSERT_TRUE(w && h && w->size() >= 2 && h->size() >= 2) << level;
        const float corners[2][2] = {{(*w)[1], (*h)[1]}, {(*w)[0], (*h)[0]}};
        int corner = 0;
        for (const auto& c : corners) {
            for (const float sx : {1.0f, -1.0f}) {
                for (const float sy : {1.0f, -1.0f}) {
                    // Every third flight is the boss, so each kind meets the extremes across levels.
                    const bool boss = (level + corner++) % 3 == 0;
                    ++flown;
                    if (!AnswerHits(sx * c[0], sy * c[1], boss) && ++failures <= 10) {
                        ADD_FAILURE()
                            << "level " << level << ": the " << (boss ? "boss's" : "monster's")
                            << " answer misses the hero at dx " << sx * c[0] << ", dy " << sy * c[1];
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << flown << " answers";
}

}  // namespace
}  // namespace canopy::testing
