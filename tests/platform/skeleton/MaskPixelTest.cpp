// An armature drawn with the interface under a RectMask2D is clipped by it as the interface's
// images are, read back as real pixels from the headless GL ES context. The screen is 400 x 200
// with no canvas scaler, so one canvas unit is one pixel and the canvas centre is pixel (200, 100).
#include <gtest/gtest.h>

#include <memory>

#include "SkeletonFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

class MaskPixelTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<GameWindow>(WindowOptions{"test", 400, 200, true, false});
        } catch (const WindowError& e) {
            FAIL() << "no offscreen GL ES context: " << e.what();
        }
        window_->Attach(engine());
        testing::MakeMainCamera();
        auto& factory = SkeletonFactory::Shared();
        factory.Clear();
        factory.ParseSkeletonData(testing::kRigJson);
        factory.ParseAtlasData(testing::kRigAtlas, "rig", "Test/rig", 1,
                               testing::SolidTexture("rig", Color::red(), 64, 32));
    }
    void TearDown() override {
        SkeletonFactory::Shared().Clear();
        window_.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<Texture2D> Frame() {
        Tick();
        return engine().GetSystem<RenderSystem>().ReadFrame();
    }
    std::unique_ptr<GameWindow> window_;
};

TEST_F(MaskPixelTest, AnArmatureUnderAMaskShowsOnlyInsideIt) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The mask covers pixels 0..200 across: the left half of the screen.
    GameObject& mask = GameObject::Create("mask", &canvas.transform());
    auto& maskRect = mask.AddComponent<RectTransform>();
    maskRect.SetSizeDelta({200, 200});
    maskRect.SetAnchoredPosition({-100, 0});
    mask.AddComponent<RectMask2D>();
    // At the canvas centre: the body spans pixels 190..210 across and 110..130 up, crossing the
    // mask's edge; the fist, 160 px to the right, lies wholly outside the mask.
    GameObject& skeleton = GameObject::Create("skeleton", &mask.transform());
    skeleton.AddComponent<RectTransform>().SetAnchoredPosition({100, 0});
    ASSERT_NE(SkeletonFactory::Shared().BuildArmatureComponent("rig", "rig", &skeleton), nullptr);

    const std::shared_ptr<Texture2D> masked = Frame();
    ASSERT_NE(masked, nullptr);
    const Color red = Color::red(), black = Color::black();
    EXPECT_TRUE(testing::PixelNear(*masked, 195, 120, red)) << "the body inside the mask";
    EXPECT_TRUE(testing::PixelNear(*masked, 205, 120, black)) << "the body past the mask's edge";
    EXPECT_TRUE(testing::PixelNear(*masked, 360, 100, black)) << "the fist outside the mask";

    // Out from under the mask the same armature shows whole.
    skeleton.transform().SetParent(&canvas.transform(), false);
    skeleton.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    const std::shared_ptr<Texture2D> whole = Frame();
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(testing::PixelNear(*whole, 195, 120, red));
    EXPECT_TRUE(testing::PixelNear(*whole, 205, 120, red));
    EXPECT_TRUE(testing::PixelNear(*whole, 360, 100, red));
}

}  // namespace
}  // namespace canopy
