// The contact sheet of a built duel: the forest and background, the hero drawing his bow with the
// dotted preview and bow fire, a monster and the boss on their branches, one of each effect, the
// level bar in both colours, a rising "+8" and an "x3" badge. Written to CANOPY_PICTURE_DIR as
// duel-sheet.png when that is set; read back here where each piece must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DuelWindowFixture.h"
#include "config/ResourceHelper.h"
#include "content/ActorTemplates.h"
#include "content/EffectTemplates.h"
#include "content/HudTemplates.h"
#include "game/duel/EffectLayer.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace canopy::testing {
namespace {

class DuelSheetTest : public DuelWindowTest {
protected:
    // Whether the frame differs from `plain` somewhere in the box around world point `p`: something
    // is drawn there over the forest.
    static bool Drawn(const Texture2D& frame, const Texture2D& plain, Vector3 p, float half) {
        for (float dx = -half; dx <= half; dx += 0.05f) {
            for (float dy = -half; dy <= half; dy += 0.05f) {
                const int x = static_cast<int>((p.x + dx + 3.6f) * 100);
                const int y = static_cast<int>((p.y + dy + 6.4f) * 100);
                const Color a = frame.GetPixel(x, y);
                const Color b = plain.GetPixel(x, y);
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(DuelSheetTest, EveryPieceOfTheDuelShowsInOnePicture) {
    const World w = BuildWorld(5, 1.5f);
    ASSERT_NE(GameManageScript::TargetBranch, nullptr);
    Camera& camera = *Camera::main();
    auto plain = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(plain, nullptr);

    // The hero on his branch, drawing toward the monster on the target branch with a run of three.
    GameObject& effectGroup = Object::Instantiate(*Resources::Load(EffectTemplates::kEffectGroup));
    GameObject& heroEffects = GameObject::Create("Effect");
    GameObject& heroObject = ResourceHelper::LoadRes(ActorTemplates::kLeading);
    auto& hero = *heroObject.GetComponent<LeadingManageScript>();
    ActorTemplates::SetUpLeading(hero, effectGroup, heroEffects, Resources::Load(HudTemplates::kHintUI));
    const Vector3 heroAt = w.hero;
    heroObject.transform().SetPosition(heroAt);
    hero.UpdateLeading(false);
    const Vector3 press = camera.WorldToScreenPoint({heroAt.x + 1.0f, heroAt.y - 2.5f, 0});
    Input::InjectPointerDown({press.x, press.y});
    Tick();
    hero.PrepareShoot(3, Input::mousePosition(), 1);
    Input::InjectPointerMove({press.x - 130, press.y - 60});
    Tick(12);

    GameObject& monster = ResourceHelper::LoadRes(ActorTemplates::kMonsters[0]);
    const Vector3 monsterAt = w.enemy;
    monster.transform().SetPosition(monsterAt);
    GameObject& boss = ResourceHelper::LoadRes(ActorTemplates::kBoss);
    const Vector3 bossAt{2.0f, 3.3f, 0};
    boss.transform().SetPosition(bossAt);
    if (auto* display = boss.GetComponentInChildren<ArmatureComponent>(true)) {
        display->armature()->SetFlipX(false);
    }

    // The display: the level bar part filled, the boss's blood below it, "+8" and "x3".
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    TiaoUIScript& progress = HudTemplates::BuildLevelBar(canvas.transform(), 110);
    progress.Init(1);
    progress.UpdateMonsterNum(1);
    TiaoUIScript& blood = HudTemplates::BuildLevelBar(canvas.transform(), 200);
    blood.Init(1);
    blood.Change();
    Tick(120);
    blood.UpdateBossBlood(2);
    ResourceHelper::LoadRes(HudTemplates::kHintUI, &canvas.transform()).GetComponent<HintUIScript>()->Init(3);
    Tick(30);  // the badge has landed from its pop
    ResourceHelper::LoadRes(HudTemplates::kTextUI).GetComponent<TextUIScript>()->Init("8");

    // One of each effect along the bottom, a little into their bursts.
    const GameObject& group = *Resources::Load(EffectTemplates::kEffectGroup);
    std::vector<Vector3> effectSpots;
    int i = 0;
    for (const auto& effect : group.children()) {
        const int row = i / 7;
        const Vector3 spot{-3.0f + 0.92f * static_cast<float>(i % 7), -4.3f - 1.2f * static_cast<float>(row),
                           0};
        GameObject& copy = Object::Instantiate(*effect);
        copy.transform().SetPosition(spot);
        EffectLayer::Apply(copy, "Effect");
        effectSpots.push_back(spot);
        ++i;
    }

    Tick(8);  // a little into the bursts

    auto frame = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("CANOPY_PICTURE_DIR")) {
        EXPECT_TRUE(frame->WritePng(std::string(dir) + "/duel-sheet.png"));
    }
    EXPECT_TRUE(Drawn(*frame, *plain, {heroAt.x, heroAt.y + 0.7f, 0}, 0.3f)) << "the hero";
    EXPECT_TRUE(Drawn(*frame, *plain, {monsterAt.x, monsterAt.y + 0.7f, 0}, 0.3f)) << "the monster";
    EXPECT_TRUE(Drawn(*frame, *plain, {bossAt.x, bossAt.y + 1.0f, 0}, 0.4f)) << "the boss";
    int shown = 0;
    for (const Vector3 spot : effectSpots) {
        shown += Drawn(*frame, *plain, spot, 0.45f) ? 1 : 0;
    }
    EXPECT_EQ(shown, static_cast<int>(effectSpots.size())) << "every effect shows";
}

}  // namespace
}  // namespace canopy::testing
