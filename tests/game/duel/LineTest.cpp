// The aim preview: where the dots go and how opaque they are.
#include <cmath>
#include <string>

#include "DuelFixture.h"
#include "game/duel/LineScript.h"

namespace canopy::testing {
namespace {

class LineTest : public DuelTest {
protected:
    // The dots are added before Init so that they are present when the line is set up, each with
    // the renderer that Alpha reads. Child order is creation order, so index i is the i-th dot
    // along the arc.
    LineScript& MakeLine(int dots, float gravity, float powerParameter) {
        GameObject& root = GameObject::Create("Line");
        for (int i = 0; i < dots; ++i) {
            GameObject::Create("Dot" + std::to_string(i), &root.transform()).AddComponent<SpriteRenderer>();
        }
        auto& line = root.AddComponent<LineScript>();
        line.Gravity = gravity;
        line.Init(powerParameter);
        return line;
    }
    static Vector3 Dot(const LineScript& line, std::size_t i) {
        return line.transform().GetChild(i).position();
    }
    static float Alpha(const LineScript& line, std::size_t i) {
        return line.transform().GetChild(i).gameObject().GetComponent<SpriteRenderer>()->color().a;
    }
};

TEST_F(LineTest, DotsFollowTheShotOneStepApartFromTheOrigin) {
    LineScript& line = MakeLine(6, -5.0f, 10.0f);
    // Moving the line object must not move the dots: they are placed in world space.
    line.transform().SetPosition({3, 3, 0});
    const Vector3 from{-1.5f, -0.5f, 0};
    struct Case {
        float angle;
        bool flipx;
    };
    // The facing multiplies both components, so -30 flipped climbs to the left while 70 flipped
    // points down to the left.
    for (const Case c : {Case{30, false}, Case{-30, true}, Case{70, true}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        line.ShootStart(c.angle, 12.0f, c.flipx, from);
        const float r = c.angle * 3.14159265f / 180.0f;
        const float dx = c.flipx ? -1.0f : 1.0f;
        EXPECT_NEAR(Dot(line, 0).x, from.x, 1e-6f);
        EXPECT_NEAR(Dot(line, 0).y, from.y, 1e-6f);
        for (std::size_t i = 1; i < 6; ++i) {
            const float t = 0.02f * static_cast<float>(i);
            EXPECT_NEAR(Dot(line, i).x, from.x + dx * std::cos(r) * 12.0f * t, 1e-5f);
            // The drop is Gravity * t² without a half, so -5 here corresponds to half g t² for an
            // arrow with gravity -10. At i = 5, t is 0.1 and the dot lies 0.05 below the straight
            // line.
            EXPECT_NEAR(Dot(line, i).y, from.y + dx * std::sin(r) * 12.0f * t - 5.0f * t * t, 1e-5f);
            EXPECT_EQ(Dot(line, i).z, 0.0f);
        }
    }
}

// Alpha is power / (2 * powerParameter), capped at 1. With a parameter of 8, power 2 gives 2 / 16
// = 0.125, and power 30 would give 1.875 but stays at 1.
TEST_F(LineTest, TheArcGrowsOpaqueWithThePull) {
    LineScript& line = MakeLine(4, -5.0f, 8.0f);
    struct Case {
        float power;
        float alpha;
    };
    // power = drag length x 8: a 1 unit drag shows the arc at half, 2 units and more fully.
    for (const Case c : {Case{2.0f, 0.125f}, Case{8.0f, 0.5f}, Case{16.0f, 1.0f}, Case{30.0f, 1.0f}}) {
        line.ShootStart(10, c.power, false, {});
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Alpha(line, i), c.alpha) << "power " << c.power;
        }
    }
}

}  // namespace
}  // namespace canopy::testing
