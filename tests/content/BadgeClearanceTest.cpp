// The head-shot badge over the real duel screen, drawn for real, headless: all through its landing
// and its burst it leaves every pixel of the level bar, the score box and the pause button as they
// are, on portrait phones, the design screen and a landscape window. Each moment is drawn twice, with
// the badge and with it made clear, and the HUD's pixels compared. A picture of the badge at its
// largest goes to CANOPY_PICTURE_DIR when that is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/flow/views/MainManageScript.h"
#include "platform/core/GameObject.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

struct Box {
    const char* piece;
    int x0, y0, x1, y1;  // pixels, bottom-left origin, x1 and y1 excluded
};

class BadgeClearanceTest : public EngineTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({.prefs = true, .haptics = true});
        try {
            window_ = std::make_unique<GameWindow>(
                WindowOptions{"badge", GetParam().width, GetParam().height, true, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        GameScene::Register(engine());
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
        state_.End();
    }

    std::shared_ptr<Texture2D> Frame() { return engine().GetSystem<RenderSystem>().ReadFrame(); }

    // The screen boxes of every element drawn under the piece `o`.
    static void AddBoxes(std::vector<Box>& boxes, const char* piece, const GameObject& o, int w, int h) {
        for (const RectTransform* rect : o.GetComponentsInChildren<RectTransform>()) {
            if (rect->GetComponent<Graphic>() == nullptr) {
                continue;
            }
            Vector3 c[4];
            rect->GetWorldCorners(c);
            Box b{piece, static_cast<int>(std::floor(std::min(c[0].x, c[1].x))),
                  static_cast<int>(std::floor(std::min(c[0].y, c[3].y))),
                  static_cast<int>(std::ceil(std::max(c[2].x, c[3].x))),
                  static_cast<int>(std::ceil(std::max(c[1].y, c[2].y)))};
            b.x0 = std::clamp(b.x0, 0, w);
            b.x1 = std::clamp(b.x1, 0, w);
            b.y0 = std::clamp(b.y0, 0, h);
            b.y1 = std::clamp(b.y1, 0, h);
            boxes.push_back(b);
        }
    }

    static bool Differs(const Texture2D& a, const Texture2D& b, int x, int y) {
        const Color p = a.GetPixel(x, y);
        const Color q = b.GetPixel(x, y);
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.02f;
    }

    ProcessState state_;
    std::unique_ptr<GameWindow> window_;
};

TEST_P(BadgeClearanceTest, TheBadgeNeverCoversTheLevelBarTheScoreOrThePauseButton) {
    const ScreenSize& screen = GetParam();
    engine().LoadSceneNow(GameScene::kName);
    Tick();
    const SceneLookup scene = SceneLookup::Find();
    ASSERT_NE(scene.game, nullptr);
    GameManageScript& game = *scene.game;
    GameObject::Find("MainView")->GetComponent<MainManageScript>()->OnClickGameBtn();
    Tick(75);
    ASSERT_TRUE(game.IsCanShoot);
    // As after the level's first kill: the score box and the pause button show beside the bar.
    game.ScoreUI->SetActive(true);
    game.PauseBtnUI->SetActive(true);
    Tick(2);

    std::vector<Box> hud;
    AddBoxes(hud, "the level bar", *game.TiaoUI, screen.width, screen.height);
    AddBoxes(hud, "the score box", *game.ScoreUI, screen.width, screen.height);
    AddBoxes(hud, "the pause button", *game.PauseBtnUI, screen.width, screen.height);
    ASSERT_GE(hud.size(), 3u);

    LeadingManageScript& hero = *game.Leading->GetComponent<LeadingManageScript>();
    hero.ShootSuccess(2);
    const Ref<GameObject> badge = hero.HintUIRender;
    ASSERT_NE(badge, nullptr);
    std::vector<Graphic*> faces = badge->GetComponentsInChildren<Graphic>();
    ArmatureComponent* burst = badge->GetComponentInChildren<ArmatureComponent>();
    ASSERT_FALSE(faces.empty());
    ASSERT_NE(burst, nullptr);
    Tick();  // its first frame, at its largest

    int moments = 0;
    for (int frame = 0; frame < 90 && badge != nullptr; frame += 3) {
        const auto with = Frame();
        ASSERT_NE(with, nullptr);
        // The same moment with the badge made clear.
        std::vector<Color> kept;
        for (Graphic* g : faces) {
            kept.push_back(g->color());
            g->SetColor({0, 0, 0, 0});
        }
        const Color burstColor = burst->color();
        burst->SetColor({0, 0, 0, 0});
        Tick(1, 0.0f);
        const auto without = Frame();
        ASSERT_NE(without, nullptr);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            faces[i]->SetColor(kept[i]);
        }
        burst->SetColor(burstColor);
        if (frame == 0) {
            if (const char* dir = std::getenv("CANOPY_PICTURE_DIR")) {
                EXPECT_TRUE(with->WritePng(std::string(dir) + "/badge-clear-" + screen.name + ".png"));
            }
        }

        // The badge is drawn at all (so a clear HUD means something)...
        int drawn = 0;
        for (int y = 0; y < screen.height; y += 4) {
            for (int x = 0; x < screen.width; x += 4) {
                drawn += Differs(*with, *without, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 20) << "frame " << frame << ": the badge shows";
        // ...and none of it over the HUD.
        for (const Box& b : hud) {
            int covered = 0;
            for (int y = b.y0; y < b.y1; ++y) {
                for (int x = b.x0; x < b.x1; ++x) {
                    covered += Differs(*with, *without, x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(covered, 0) << "frame " << frame << ": the badge covers " << b.piece << " at " << b.x0
                                  << ".." << b.x1 << " x " << b.y0 << ".." << b.y1;
        }
        ++moments;
        Tick(3);
    }
    EXPECT_GE(moments, 10) << "the badge stays up for its landing and burst";
}

INSTANTIATE_TEST_SUITE_P(Screens, BadgeClearanceTest,
                         ::testing::Values(ScreenSize{"design", 720, 1280}, ScreenSize{"phone390", 390, 844},
                                           ScreenSize{"phone360", 360, 800},
                                           ScreenSize{"landscape", 1280, 720}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace canopy::testing
