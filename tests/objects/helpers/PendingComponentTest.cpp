// A component marked for destruction is still on its object until the end of the frame; a
// get-or-add must hand out one that stays.
#include <gtest/gtest.h>

#include "objects/CompmentHelper.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class PendingComponentTest : public testing::EngineTest {};

TEST_F(PendingComponentTest, GetOrAddPassesOverAComponentMarkedForDestruction) {
    GameObject& o = GameObject::Create("o");
    Text& doomed = CompmentHelper::GetOrAddCompment<Text>(o);
    Object::Destroy(&doomed);
    EXPECT_EQ(o.GetComponent<Text>(), &doomed) << "still there until the end of the frame";
    EXPECT_EQ(o.GetLiveComponent<Text>(), nullptr);
    Text& kept = CompmentHelper::GetOrAddCompment<Text>(o);
    EXPECT_NE(&kept, &doomed);
    kept.SetText("kept");
    EXPECT_EQ(&CompmentHelper::GetOrAddCompment<Text>(o), &kept) << "the live one is found again";
    Tick(1);
    ASSERT_EQ(o.GetComponents<Text>().size(), 1u);
    EXPECT_EQ(o.GetComponent<Text>()->text(), "kept");
}

}  // namespace
}  // namespace canopy
