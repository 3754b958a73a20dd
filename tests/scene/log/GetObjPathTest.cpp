/*
 * Reads an object's place in the hierarchy as its names joined by slashes, root first. GetPath
 * gives the answer as soon as the component is added, while the Path field stays empty until a
 * frame has run.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "scene/log/GetObjPath.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

class GetObjPathTest : public testing::EngineTest {};

TEST_F(GetObjPathTest, PathRunsFromTheRootWithoutALeadingSlash) {
    GameObject& root = GameObject::Create("C");
    GameObject& middle = GameObject::Create("B", &root.transform());
    GameObject& leaf = GameObject::Create("A", &middle.transform());
    auto& onLeaf = leaf.AddComponent<GetObjPath>();
    auto& onRoot = root.AddComponent<GetObjPath>();

    EXPECT_EQ(onLeaf.GetPath(), "C/B/A");
    EXPECT_EQ(onRoot.GetPath(), "C");
    EXPECT_EQ(onLeaf.Path, "");
    Tick();
    EXPECT_EQ(onLeaf.Path, "C/B/A");  // recorded at Start
    EXPECT_EQ(onRoot.Path, "C");
}

TEST_F(GetObjPathTest, VeryDeepHierarchiesAreCutAfterFiveHundredAncestors) {
    GameObject* current = &GameObject::Create("r");
    for (int i = 0; i < 600; ++i) {
        current = &GameObject::Create("n", &current->transform());
    }
    const std::string path = current->AddComponent<GetObjPath>().GetPath();
    // The object itself and 500 ancestors: 501 names, so the true root is not reached.
    EXPECT_EQ(std::count(path.begin(), path.end(), '/'), 500);
    // Each object below the root is called n, and rfind from position 0 matches only at the front,
    // so this fails if the climb goes through all 600 ancestors and reaches r.
    EXPECT_EQ(path.rfind("n/n", 0), 0u);
}

}  // namespace
}  // namespace canopy
