/*
 * Checks the conversion between world units and design pixels, at 100 pixels per unit, and then
 * distances, areas, screen bounds and the route through the main camera. Objects are placed in the
 * fixture's scene in world units and read back in pixels, or the reverse. Camera size, screen size
 * and pointer are shared static state, so a test that changes one puts it back or leaves that to
 * TearDown. Destruction and injected input take effect in Tick, so those tests advance a frame
 * before they look.
 */
#include "util/PositionHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "config/app/AppConfig.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class PositionHelperTest : public testing::EngineTest {
protected:
    // The screen size is static and would carry over into the next test, as with the 360 x 640 set
    // in the last one here. It is reset before the base class takes the engine down.
    void TearDown() override {
        Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
};

// Both checks are non-fatal, so a wrong x does not hide a wrong y. The tolerance is absolute: a
// thousandth of a pixel for positions.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(PositionHelperTest, RatesFollowTheDesignScreenAndCamera) {
    EXPECT_FLOAT_EQ(PositionHelper::WorldToScreenRate(), 100.0f);
    EXPECT_FLOAT_EQ(PositionHelper::ScreenToWorldToRate(), 0.01f);
    EXPECT_EQ(PositionHelper::FarAwayPos, Vector3(-999999, -999999, -999999));

    // Both follow the settings: a camera showing half as much gives twice the pixels per unit.
    const float savedSize = AppConfig::CameraSize;
    // 200 fits 1280 pixels over a view of 2 * 3.2 = 6.4 units. The setting is static, and because
    // the checks are non-fatal the restoring line is reached even when they fail.
    AppConfig::CameraSize = 3.2f;
    EXPECT_FLOAT_EQ(PositionHelper::WorldToScreenRate(), 200.0f);
    EXPECT_FLOAT_EQ(PositionHelper::ScreenToWorldToRate(), 0.005f);
    AppConfig::CameraSize = savedSize;
}

TEST_F(PositionHelperTest, WorldPositionsInDesignPixels) {
    GameObject& obj = GameObject::Create("obj");
    obj.transform().SetPosition({1.5f, -2, 0});
    ExpectNear(PositionHelper::GetPos(obj), {150, -200}, "object");
    ExpectNear(PositionHelper::GetPos(obj.transform()), {150, -200}, "transform");
    EXPECT_NEAR(PositionHelper::GetScreenPosX(obj), 150, 1e-3f);
    EXPECT_NEAR(PositionHelper::GetScreenPosY(obj), -200, 1e-3f);
    ExpectNear(PositionHelper::GetPos(0.25f, 3), {25, 300}, "point");
    ExpectNear(PositionHelper::ConvertToPos(-0.5f, 0.01f), {-50, 1}, "convert");

    // A child's world position counts, not its local one.
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 0, 0});
    GameObject& child = GameObject::Create("child", &parent.transform());
    // Parent 1 plus local 0.5 makes 1.5 units, so 150 pixels; the local value alone would give 50.
    child.transform().SetLocalPosition({0.5f, 0, 0});
    ExpectNear(PositionHelper::GetPos(child), {150, 0}, "child");

    // The way back divides by 100 and puts the point on the plane z = 0.
    const Vector3 w = PositionHelper::GetWorldPos(150, -200);
    EXPECT_NEAR(w.x, 1.5f, 1e-5f);
    EXPECT_NEAR(w.y, -2, 1e-5f);
    EXPECT_EQ(w.z, 0);
    EXPECT_NEAR(PositionHelper::GetWorldPosX(250), 2.5f, 1e-5f);
    EXPECT_NEAR(PositionHelper::GetWorldPosY(-30), -0.3f, 1e-5f);
    const Vector3 map = PositionHelper::GetGameMapPos(1.5f, -2);
    EXPECT_NEAR(map.x, 150, 1e-3f);
    EXPECT_NEAR(map.y, -200, 1e-3f);
}

TEST_F(PositionHelperTest, SettersTakeDesignPixelsAndKeepTheOtherCoordinates) {
    GameObject& obj = GameObject::Create("obj");
    obj.transform().SetPosition({1, 2, 3});
    PositionHelper::SetPosX(obj, 250);
    Vector3 p = obj.transform().position();
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    // Compared exactly, because y and z must come through untouched, while x may carry the
    // rounding of the pixel conversion.
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);

    PositionHelper::SetPosY(obj, -40);
    p = obj.transform().position();
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, -0.4f, 1e-5f);
    EXPECT_EQ(p.z, 3);

    PositionHelper::SetPos(obj, 100, 200);
    p = obj.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_EQ(p.z, 0);  // the whole position is replaced

    // Under a moved parent the world position is what is set.
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({5, 5, 0});
    GameObject& child = GameObject::Create("child", &parent.transform());
    // World (-1, 0.5) under a parent at (5, 5) is local (-6, -4.5). Writing the converted pixels
    // as a local position would end at (4, 5.5) instead.
    PositionHelper::SetPosValue(child, -100, 50);
    p = child.transform().position();
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
}

TEST_F(PositionHelperTest, DistancesAreasAndFacing) {
    // The larger of the two axis distances counts: max(3, 4) = 4, where the straight line is 5.
    EXPECT_FLOAT_EQ(PositionHelper::GetXYAbsDistanceByPos({0, 0}, {3, -4}), 4);
    EXPECT_FLOAT_EQ(PositionHelper::GetXYAbsDistanceByPos({-5, 1}, {0, 2}), 5);
    EXPECT_FLOAT_EQ(PositionHelper::GetDistance(Vector2{0, 0}, Vector2{3, -4}), 5);

    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({0.3f, 0.4f, 0});
    // The offset (0.3, 0.4) is 0.5 units long, hence 50; its larger axis is 0.4 units, hence 40 on
    // the next line.
    EXPECT_NEAR(PositionHelper::GetDistance(a, b), 50, 1e-3f);  // design pixels
    EXPECT_NEAR(PositionHelper::GetXYAbsDistance(a, b), 40, 1e-3f);

    struct Case {
        Vector2 pos;
        bool inside;
    };
    // Centre (1, 1), size (2, 4): x 0..2, y -1..3, borders included.
    const Case cases[] = {
        {{1, 1}, true}, {{0, -1}, true}, {{2, 3}, true}, {{2.01f, 1}, false}, {{1, -1.01f}, false}};
    // One table serves both forms of the area, since centre (1, 1) with half size (1, 2) has the
    // corners (0, -1) and (2, 3).
    for (const Case& c : cases) {
        EXPECT_EQ(PositionHelper::IsAreaContainPos(c.pos, {1, 1}, {2, 4}), c.inside)
            << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(PositionHelper::IsMinAndMaxAreaContainPos(c.pos, {0, -1}, {2, 3}), c.inside)
            << c.pos.x << "," << c.pos.y;
    }
    EXPECT_EQ(PositionHelper::GetMaxPos({1, 5}, {3, -2}), Vector2(3, 5));
    EXPECT_EQ(PositionHelper::GetMinPos({1, 5}, {3, -2}), Vector2(1, -2));

    // Facing is the up direction turned by the z angle, so 90 degrees takes (0, 1) to (-1, 0). b
    // was moved but not turned, which shows that position plays no part.
    a.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectNear(PositionHelper::GetFaceDir(a), {-1, 0}, "turned left");
    ExpectNear(PositionHelper::GetFaceDir(b), {0, 1}, "unturned");
}

TEST_F(PositionHelperTest, ScreenBoundsAreAsymmetric) {
    struct Case {
        float x, y;
        bool out;
    };
    // On screen means x from -560 to 660 and y from -840 to 940, edges included. That is why 600
    // is inside while -600 is out.
    const Case cases[] = {
        {600, 0, false},     {-600, 0, true},   {0, 900, false},   {0, -900, true},  {660, 940, false},
        {-560, -840, false}, {660.5f, 0, true}, {0, 940.5f, true}, {-559, 0, false}, {0, -841, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionHelper::IsPosOutOfScreen(c.x, c.y), c.out) << c.x << "," << c.y;
    }
}

TEST_F(PositionHelperTest, OutOfScreenObjectsAreDestroyedAtTheEndOfTheFrame) {
    struct Case {
        Vector3 at;
        bool destroyed;
    };
    // The limits are world units, 30 vertically and 18 sideways, and an object exactly on a limit
    // stays.
    const Case cases[] = {
        {{0, 30, 0}, false}, {{0, 30.01f, 0}, true}, {{0, -30, 0}, false}, {{0, -30.01f, 0}, true},
        {{18, 0, 0}, false}, {{18.01f, 0, 0}, true}, {{-18, 0, 0}, false}, {{-18.01f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        GameObject& obj = GameObject::Create("obj");
        obj.transform().SetPosition(c.at);
        // The Ref equals nullptr once its object is gone, so it can still be asked after the
        // frame, when the plain reference may dangle.
        Ref<GameObject> handle(obj);
        PositionHelper::checkOutScreenDelete(obj);
        ASSERT_NE(handle, nullptr) << "destruction waits for the end of the frame";
        Tick();
        EXPECT_EQ(handle == nullptr, c.destroyed) << c.at.x << "," << c.at.y;
        // Removes a survivor at once so that it does not linger into the next case.
        if (handle != nullptr) {
            Object::DestroyImmediate(handle.get());
        }
    }
}

TEST_F(PositionHelperTest, DevicePixelsToTheWorldThroughTheMainCamera) {
    // Without a main camera the conversion throws, so this must run before the camera is created
    // below.
    EXPECT_THROW(PositionHelper::ConvertToWorldPos(0, 0), std::logic_error);

    Screen::SetSize(720, 1280);
    GameObject& cameraObject = GameObject::Create(Camera::kMainCameraName);
    cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({1, 2, -10});

    struct Case {
        Vector2 pixel, world;
    };
    // The view is 7.2 x 12.8 units around the camera at (1, 2).
    const Case cases[] = {{{360, 640}, {1, 2}},
                          {{0, 0}, {-2.6f, -4.4f}},
                          {{720, 1280}, {4.6f, 8.4f}},
                          {{540, 320}, {2.8f, -1.2f}}};
    // Pixel (540, 320) is 0.25 of the width right of centre and 0.25 of the height below it: x = 1
    // + 0.25 * 7.2 = 2.8 and y = 2 - 0.25 * 12.8 = -1.2. Pixel y therefore counts upwards from the
    // bottom.
    for (const Case& c : cases) {
        const Vector2 w = PositionHelper::ConvertToWorldPos(c.pixel.x, c.pixel.y);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.pixel.x << "," << c.pixel.y;
    }
    EXPECT_NEAR(PositionHelper::ConvertToWorldPosVec3(360, 640).z, 0, 1e-5f);  // depth 10 in front of z -10

    // The same pixel as in the last case, now arriving as a pointer press, must lead to the same
    // world point.
    Input::InjectPointerDown({540, 320});
    Tick();
    const Vector2 click = PositionHelper::GetClickWorldPos();
    EXPECT_NEAR(click.x, 2.8f, 1e-4f);
    EXPECT_NEAR(click.y, -1.2f, 1e-4f);
    // Releases the pointer and runs a frame, so the press is not left held after the test.
    Input::InjectPointerUp({540, 320});
    Tick();
}

TEST_F(PositionHelperTest, ScreenRatePairsWidthWith1280AndHeightWith720) {
    Screen::SetSize(360, 640);
    const PositionHelper helper;
    const Vector2 p = helper.GetScreenRatePos(90, 64);
    // x becomes 90 * 1280 / 360 = 320 and y becomes 64 * 720 / 640 = 72.
    EXPECT_FLOAT_EQ(p.x, 90 * 1280.0f / 360);
    EXPECT_FLOAT_EQ(p.y, 64 * 720.0f / 640);
}

}  // namespace
}  // namespace canopy
