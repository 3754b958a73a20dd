// A duel's world drawn for real, headless: background, forest with trunks, tufts and branches, the
// aim preview and an arrow with its fire trail, at the design size. The picture is written to
// CANOPY_PICTURE_DIR when that is set (to look at the art), and read back at known points here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "DuelWindowFixture.h"
#include "config/ResourceHelper.h"
#include "content/ArrowTemplates.h"
#include "content/HudTemplates.h"
#include "content/LineTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/LineScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace canopy::testing {
namespace {

class DuelPictureTest : public DuelWindowTest {
protected:
    // Pixel of world point `p` with the camera at the origin, orthographic size 6.4, 720 x 1280.
    static Color At(const Texture2D& frame, Vector3 p) {
        return frame.GetPixel(static_cast<int>((p.x + 3.6f) * 100), static_cast<int>((p.y + 6.4f) * 100));
    }
};

TEST_F(DuelPictureTest, TheForestTheAimAndAFlamingArrowReadAtAGlance) {
    const World w = BuildWorld(11);
    ASSERT_NE(GameManageScript::TargetBranch, nullptr);
    ForestManageScript& forest = *w.forest;
    const Vector3 hero = w.hero;
    const Vector3 enemy = w.enemy;

    // The preview from the hero's bow, and an arrow already on its way with a run of four.
    GameObject& lineObject = ResourceHelper::LoadRes(LineTemplates::kLine);
    auto& line = *lineObject.GetComponent<LineScript>();
    line.Init(7.3f);
    const Vector3 bow{hero.x + 0.36f, hero.y + 0.84f, 0};
    line.ShootStart(28, 14.6f, false, bow);
    GameObject& arrowObject = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
    arrowObject.transform().SetPosition({bow.x + 1.2f, bow.y + 1.1f, 0});
    arrowObject.GetComponent<ArrowScript>()->ShootStart(15, false, 14.6f, true, 4);
    Tick(2, 0.02f);

    auto frame = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("CANOPY_PICTURE_DIR")) {
        EXPECT_TRUE(frame->WritePng(std::string(dir) + "/duel-world.png"));
    }

    // Branch wood just under each stand point, a trunk where the hero's tree stands, a white dot on
    // the arc, and the forest's green behind it all.
    auto woody = [](Color c) { return c.r > c.g && c.g > c.b && c.r > 0.35f && c.r < 0.8f; };
    for (const Vector3 stand : {hero, enemy}) {
        const Color wood = At(*frame, {stand.x, stand.y - 0.08f, 0});
        EXPECT_TRUE(woody(wood)) << "branch under (" << stand.x << ", " << stand.y << "): " << wood.r << " "
                                 << wood.g << " " << wood.b;
    }
    const float trunkX = forest.LeadingTree->transform().position().x;
    const Color trunk = At(*frame, {trunkX, 5.0f, 0});
    EXPECT_TRUE(woody(trunk)) << trunk.r << " " << trunk.g << " " << trunk.b;
    const Color dot = At(*frame, lineObject.transform().GetChild(4).position());
    EXPECT_GT(dot.r + dot.g + dot.b, 2.6f) << "the dots read white over the forest";
    const Color sky = At(*frame, {(trunkX + forest.RightTargetTree->transform().position().x) / 2, 5.8f, 0});
    EXPECT_GT(sky.g, sky.r);
    EXPECT_GT(sky.g, sky.b);

    // The display over it: the level bar part filled, a boss's blood bar below it, a "+8" rising
    // and an "x3" badge landing.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    TiaoUIScript& progress = HudTemplates::BuildLevelBar(canvas.transform(), 110);
    progress.Init(1);
    progress.UpdateMonsterNum(1);
    TiaoUIScript& blood = HudTemplates::BuildLevelBar(canvas.transform(), 330);
    blood.Init(1);
    blood.Change();
    ResourceHelper::LoadRes(HudTemplates::kTextUI).GetComponent<TextUIScript>()->Init("8");
    ResourceHelper::LoadRes(HudTemplates::kHintUI, &canvas.transform()).GetComponent<HintUIScript>()->Init(3);
    Tick(150);  // the blood bar has filled; the text and badge are gone by now, so make them again
    blood.UpdateBossBlood(2);
    ResourceHelper::LoadRes(HudTemplates::kTextUI).GetComponent<TextUIScript>()->Init("8");
    ResourceHelper::LoadRes(HudTemplates::kHintUI, &canvas.transform()).GetComponent<HintUIScript>()->Init(3);
    Tick(24);
    auto hud = engine().GetSystem<RenderSystem>().ReadFrame();
    ASSERT_NE(hud, nullptr);
    if (const char* dir = std::getenv("CANOPY_PICTURE_DIR")) {
        EXPECT_TRUE(hud->WritePng(std::string(dir) + "/duel-hud.png"));
    }
    // Canvas units are pixels at the design size; the bars are centred on x 360, the fills start at
    // 211: the first is filled to half (149), the second to two thirds (298 - 298 * 2 / 6).
    // The fill sprites carry their own shading, so the colours are judged by their dominant channels.
    auto isCyan = [](Color c) { return c.r < 0.45f && c.g > 0.75f && c.b > 0.6f; };
    auto isRed = [](Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
    const Color cyan = hud->GetPixel(211 + 100, 1280 - 110);
    const Color red = hud->GetPixel(211 + 150, 1280 - 330);
    const Color emptyBlood = hud->GetPixel(211 + 270, 1280 - 330);
    const Color emptyProgress = hud->GetPixel(211 + 220, 1280 - 110);
    EXPECT_TRUE(isCyan(cyan)) << cyan.r << " " << cyan.g << " " << cyan.b;
    EXPECT_FALSE(isCyan(emptyProgress)) << "the unfilled half is dark";
    EXPECT_TRUE(isRed(red)) << red.r << " " << red.g << " " << red.b;
    EXPECT_FALSE(isRed(emptyBlood)) << "the lost third of the blood is dark";
}

}  // namespace
}  // namespace canopy::testing
