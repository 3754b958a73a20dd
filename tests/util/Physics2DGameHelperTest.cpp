/*
 * Casts rays from a box collider in a small scene and checks that the nearest hit ahead is written
 * to an output parameter, which stays untouched when nothing is hit.
 */
#include "util/Physics2DGameHelper.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class Physics2DGameHelperTest : public testing::EngineTest {
protected:
    // The position is the middle of the box, so a width of 1 at x = 3 puts the left face at 3 -
    // 0.5.
    static BoxCollider2D& Box(const char* name, Vector3 at, Vector2 size) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
};

TEST_F(Physics2DGameHelperTest, WritesTheNearestHitAlongTheRay) {
    const BoxCollider2D& shooter = Box("shooter", {0, 0, 0}, {1, 1});
    Box("near wall", {3, 0, 0}, {1, 4});  // left face at x = 2.5
    Box("far wall", {6, 0, 0}, {1, 4});

    Vector2 hit{-1, -1};
    ASSERT_TRUE(Physics2DGameHelper::GetHitPos(shooter, {1, 0}, hit));
    EXPECT_NEAR(hit.x, 2.5f, 1e-3f);  // the shooter's own box is skipped
    EXPECT_NEAR(hit.y, 0, 1e-3f);

    // A longer, unnormalised direction means the same ray.
    ASSERT_TRUE(Physics2DGameHelper::GetHitPos(shooter, {5, 1}, hit));
    EXPECT_NEAR(hit.x, 2.5f, 1e-3f);
    // The ray starts at the shooter's centre and climbs 1 for every 5 across, so at x = 2.5 it has
    // reached y = 0.5.
    EXPECT_NEAR(hit.y, 0.5f, 1e-3f);
}

TEST_F(Physics2DGameHelperTest, NoHitLeavesThePositionAlone) {
    const BoxCollider2D& shooter = Box("shooter", {0, 0, 0}, {1, 1});
    Box("wall", {3, 0, 0}, {1, 4});

    Vector2 hit{7, 8};
    EXPECT_FALSE(Physics2DGameHelper::GetHitPos(shooter, {-1, 0}, hit));
    EXPECT_EQ(hit, Vector2(7, 8));
    // A zero direction describes no ray and counts as a miss.
    EXPECT_FALSE(Physics2DGameHelper::GetHitPos(shooter, {0, 0}, hit));
    EXPECT_EQ(hit, Vector2(7, 8));
}

}  // namespace
}  // namespace canopy
