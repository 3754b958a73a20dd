// Screen-to-world conversion on the screens the game meets: the camera keeps its orthographic size
// (half the visible height) and shows more or less width with the aspect ratio.
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

class CameraTest : public testing::EngineTest {};

TEST_F(CameraTest, ScreenToWorldAtSeveralScreenSizes) {
    struct Case {
        int width, height;
        float halfWidth;  // world units from the centre to the right edge at size 6.4
    };
    const Case cases[] = {
        {720, 1280, 3.6f},
        {1080, 1920, 3.6f},
        {1080, 2340, 6.4f * 1080.0f / 2340.0f},
        {1920, 1080, 6.4f * 1920.0f / 1080.0f},
    };
    Camera& cam = testing::MakeMainCamera(6.4f);
    cam.transform().SetPosition({1, -2, -10});
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Vector3 bl = cam.ScreenToWorldPoint({0, 0, 10});
        const Vector3 tr = cam.ScreenToWorldPoint({w, h, 10});
        const Vector3 mid = cam.ScreenToWorldPoint({w / 2, h / 2, 0});
        const Vector3 quarter = cam.ScreenToWorldPoint({w / 4, h * 0.75f, 1000});
        EXPECT_NEAR(bl.x, 1 - c.halfWidth, 1e-4f);
        EXPECT_NEAR(bl.y, -2 - 6.4f, 1e-4f);
        EXPECT_NEAR(bl.z, 0, 1e-4f);  // depth 10 in front of a camera at z -10
        EXPECT_NEAR(tr.x, 1 + c.halfWidth, 1e-4f);
        EXPECT_NEAR(tr.y, -2 + 6.4f, 1e-4f);
        EXPECT_NEAR(mid.x, 1, 1e-4f);
        EXPECT_NEAR(mid.y, -2, 1e-4f);
        EXPECT_NEAR(quarter.x, 1 - c.halfWidth / 2, 1e-4f);
        EXPECT_NEAR(quarter.y, -2 + 3.2f, 1e-4f);
        EXPECT_NEAR(quarter.z, 990, 1e-3f);
        // And back again.
        const Vector3 screen = cam.WorldToScreenPoint(quarter);
        EXPECT_NEAR(screen.x, w / 4, 1e-2f);
        EXPECT_NEAR(screen.y, h * 0.75f, 1e-2f);
    }
    Screen::SetSize(720, 1280);
}

TEST_F(CameraTest, OrthographicSizeScalesTheViewAndMainCameraIsFoundByName) {
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& other = GameObject::Create("Second Camera");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = testing::MakeMainCamera(8.0f);
    EXPECT_EQ(Camera::main(), &cam);
    const Vector3 tr = cam.ScreenToWorldPoint({1080, 1920, 0});
    EXPECT_NEAR(tr.x, 4.5f, 1e-4f);
    EXPECT_NEAR(tr.y, 8.0f, 1e-4f);
    // The clip matrix maps the visible corners to the clip square.
    const Vector3 clip = cam.worldToClipMatrix().Apply({4.5f, -8.0f, 0});
    EXPECT_NEAR(clip.x, 1, 1e-5f);
    EXPECT_NEAR(clip.y, -1, 1e-5f);
    Screen::SetSize(720, 1280);
}

}  // namespace
}  // namespace canopy
