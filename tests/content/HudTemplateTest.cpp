// The display's templates and the level bar, made from content and driven as the controller and
// the hero drive them, with the shipped level table.
#include <gtest/gtest.h>

#include "config/ResourceHelper.h"
#include "content/DuelTemplates.h"
#include "content/HudTemplates.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// Builds the display's widgets from their registered templates under a fresh canvas, calls their
// methods by hand, then ticks frames and checks what is shown. SetUp registers the templates
// before any test loads one, and creates the canvas that the bar and the badge are parented to.
// Timing is counted in frames at 60 per second, so the tick counts fix when a bar has moved, an
// object has gone or a burst has started.
class HudTemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDuelTemplates();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        canvas_ = &canvas;
    }
    void TearDown() override {
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(HudTemplateTest, TheLevelBarFillsForTheShippedFirstLevel) {
    TiaoUIScript& bar = HudTemplates::BuildLevelBar(canvas_->transform());
    bar.Init(1);
    // The same Image serves both phases, so this pointer stays in use after Change recolours the
    // bar.
    const auto* image = bar.Blank->GetComponent<Image>();
    ASSERT_NE(image->sprite(), nullptr) << "the progress sprite is found";
    EXPECT_EQ(image->color(), (Color{0.33333334f, 0.9843137f, 1.0f, 1.0f})) << "cyan (85, 251, 255)";
    EXPECT_EQ(bar.text->text(), "1");
    EXPECT_TRUE(bar.Level->activeSelf());
    bar.UpdateMonsterNum(1);
    Tick(15);
    // A full bar has an x scale of 298, and one of two monsters is half of it: 298 / 2 = 149.
    EXPECT_NEAR(bar.Blank->transform().localScale().x, 149.0f, 1e-3f) << "level 1 has two monsters";
    bar.Change();
    Tick(150);
    EXPECT_EQ(image->color(), (Color{0.90588236f, 0.12941177f, 0.07450981f, 1.0f})) << "red (231, 33, 19)";
    ASSERT_NE(image->sprite(), nullptr) << "the blood sprite is found";
    EXPECT_TRUE(bar.Heart->activeSelf());
    bar.UpdateBossBlood(3);
    Tick(15);
    // 3 of 6 blood is again half of the full 298.
    EXPECT_NEAR(bar.Blank->transform().localScale().x, 298.0f / 2, 1e-3f) << "level 1's boss has 6 blood";
}

TEST_F(HudTemplateTest, TheFloatingTextAndTheBadgeComeAndGo) {
    GameObject& points = ResourceHelper::LoadRes(HudTemplates::kTextUI);
    points.GetComponent<TextUIScript>()->Init("8");
    EXPECT_EQ(points.GetComponent<Text>()->text(), "+8");
    // No parent was passed to LoadRes here, unlike for the badge below, yet the text must end up
    // under the canvas.
    EXPECT_EQ(points.transform().parent(), &canvas_->transform());

    GameObject& badge = ResourceHelper::LoadRes(HudTemplates::kHintUI, &canvas_->transform());
    const auto* skeleton = badge.transform().Find("Armature")->gameObject().GetComponent<ArmatureComponent>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->armature(), nullptr) << "the copy has an armature of its own";
    badge.GetComponent<HintUIScript>()->Init(3);
    EXPECT_EQ(badge.transform().Find("Text")->gameObject().GetComponent<Text>()->text(), "x3");
    // A Ref compares equal to nullptr once its object is destroyed, so it can be tested after the
    // ticks where the plain references would dangle.
    const Ref<GameObject> p = points;
    const Ref<GameObject> b = badge;
    Tick(40);  // 0.67 s
    EXPECT_EQ(p, nullptr);
    ASSERT_NE(b, nullptr);
    Tick(36);  // 1.27 s
    EXPECT_EQ(b, nullptr) << "gone when its animation completes";
}

TEST_F(HudTemplateTest, TheLevelWonBurstGoesOffAfterItsDelay) {
    GameObject& success = ResourceHelper::LoadRes(HudTemplates::kSuccessParticle);
    // The burst is looked up while still inactive. It must stay so for 60 frames (1 s) and be
    // active by frame 75 (1.25 s).
    GameObject& burst = success.transform().Find("bao")->gameObject();
    Tick(60);
    EXPECT_FALSE(burst.activeSelf());
    Tick(15);
    ASSERT_TRUE(burst.activeSelf());
    Tick(2);
    EXPECT_GT(burst.GetComponent<ParticleSystem>()->particleCount(), 50);
}

}  // namespace
}  // namespace canopy::testing
