// The head-shot badge drawn for real, headless: its burst skeleton plays under the canvas between
// the star and the number, at the phone's design size and on a landscape screen. Pictures of the
// animation go to CANOPY_PICTURE_DIR when that is set; the burst is found here by drawing the same
// moment once more with the burst hidden and comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/ResourceHelper.h"
#include "content/DuelTemplates.h"
#include "content/HudTemplates.h"
#include "game/duel/HintUIScript.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class BadgePictureTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const ScreenCase& screen = GetParam();
        try {
            window_ = std::make_unique<GameWindow>(
                WindowOptions{"badge", screen.width, screen.height, true, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        RegisterDuelTemplates();
        GameObject::Create("Main Camera").AddComponent<Camera>().SetOrthographicSize(6.4f);
        // The game's canvas: the design size, matched on the width (see the game scene).
        canvas_ = &GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        auto& scaler = canvas_->AddComponent<CanvasScaler>();
        scaler.referenceResolution = {720, 1280};
        // A landscape screen matches the height so the badge stays on it.
        scaler.matchWidthOrHeight = screen.width > screen.height ? 1.0f : 0.0f;
    }
    void TearDown() override {
        window_.reset();
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }

    std::shared_ptr<Texture2D> Frame() { return engine().GetSystem<RenderSystem>().ReadFrame(); }
    void Save(const Texture2D& frame, const std::string& what) {
        if (const char* dir = std::getenv("CANOPY_PICTURE_DIR")) {
            EXPECT_TRUE(frame.WritePng(std::string(dir) + "/badge-" + GetParam().name + "-" + what + ".png"));
        }
    }
    // Pixels of the box that differ by more than a faint shade.
    static int Differing(const Texture2D& a, const Texture2D& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color p = a.GetPixel(x, y);
                const Color q = b.GetPixel(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f) {
                    ++n;
                }
            }
        }
        return n;
    }

    std::unique_ptr<GameWindow> window_;
    GameObject* canvas_ = nullptr;
};

TEST_P(BadgePictureTest, TheBurstPlaysBetweenTheStarAndTheNumberAndTheBadgeGoesWithIt) {
    GameObject& badge = ResourceHelper::LoadRes(HudTemplates::kHintUI, &canvas_->transform());
    const Ref<GameObject> kept = badge;
    badge.GetComponent<HintUIScript>()->Init(3);
    auto* burst = badge.transform().Find("Armature")->gameObject().GetComponent<ArmatureComponent>();
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(burst->armature(), nullptr);
    // The siblings in draw order: the burst lies over the star and under the number.
    ASSERT_EQ(badge.transform().childCount(), 3u);
    EXPECT_EQ(badge.transform().GetChild(0).gameObject().name, "Star");
    EXPECT_EQ(badge.transform().GetChild(1).gameObject().name, "Armature");
    EXPECT_EQ(badge.transform().GetChild(2).gameObject().name, "Text");

    const Canvas& canvas = *canvas_->GetComponent<Canvas>();
    int lastBurst = -1;
    // Frames since Init.
    const struct {
        int frames;
        const char* name;
    } moments[] = {{9, "0.15s"}, {24, "0.40s"}, {42, "0.70s"}, {54, "0.90s"}};
    int frame = 0;
    for (const auto& m : moments) {
        Tick(m.frames - frame);
        frame = m.frames;
        ASSERT_NE(kept, nullptr) << "still playing at " << m.name;
        const auto with = Frame();
        ASSERT_NE(with, nullptr);
        // The same moment again without the burst.
        burst->SetColor(Color(1, 1, 1, 0));
        Tick(1, 0.0f);
        const auto without = Frame();
        burst->SetColor(Color::white());
        Save(*with, m.name);

        // The badge's box on screen: 200 canvas units around its place (it has landed by 0.6 s;
        // before that it is larger and this box sits inside it).
        const float s = canvas.scaleFactor();
        const Vector3 centre = badge.transform().position();
        const int half = static_cast<int>(100 * s);
        const int cx = static_cast<int>(centre.x);
        const int cy = static_cast<int>(centre.y);
        const int changed = Differing(*with, *without, cx - half, cy - half, cx + half, cy + half);
        const int box = 4 * half * half;
        EXPECT_GT(changed, box / 50) << "the burst shows at " << m.name << " (" << changed << " of " << box
                                     << ")";
        EXPECT_NE(changed, lastBurst) << "the burst moves between " << m.name << " and the moment before";
        lastBurst = changed;
    }
    Tick(12);  // 1.1 s: the animation has completed
    EXPECT_EQ(kept, nullptr) << "the badge goes when its burst has played";
}

INSTANTIATE_TEST_SUITE_P(Screens, BadgePictureTest,
                         ::testing::Values(ScreenCase{"phone", 720, 1280},
                                           ScreenCase{"landscape", 1280, 720}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace canopy::testing
