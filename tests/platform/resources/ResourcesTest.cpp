/*
 * Checks how Resources finds files under its asset roots and how it builds, keeps and drops object
 * templates. The fixture writes a small tree into a temporary directory and makes it the sole
 * root, so the paths compared below are just those a test wrote. Roots and templates outlive a
 * single test, so the fixture puts back the former and clears the latter.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {
namespace fs = std::filesystem;

class ResourcesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Seed, test name and process id together keep tests running at the same time out of one
        // another's directory.
        root_ = fs::temp_directory_path() /
                ("canopy-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::getpid()));
        fs::create_directories(root_ / "GameConfigData");
        // Of the two extensions just the last is dropped, so this file is loaded as
        // GameConfigData/LevelData.json.
        std::ofstream(root_ / "GameConfigData" / "LevelData.json.txt") << "{\"x\":1}";
        std::ofstream(root_ / "readme.txt") << "hi";
        std::ofstream(root_ / "GameConfigData" / "logo.svg") << "<svg/>";
        saved_ = Resources::AssetRoots();
        Resources::SetAssetRoots({root_.string()});
    }
    void TearDown() override {
        // The old roots return before the directory goes, so the asset roots never name a deleted
        // tree.
        Resources::SetAssetRoots(saved_);
        Resources::ClearTemplates();
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    fs::path root_;
    std::vector<std::string> saved_;
};

TEST_F(ResourcesTest, TextAssetsAreFoundByPathWithoutTheirLastExtension) {
    auto bytes = Resources::LoadBytes("GameConfigData/LevelData.json");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\"x\":1}");
    EXPECT_FALSE(Resources::LoadBytes("GameConfigData/LevelData").has_value());
    EXPECT_FALSE(Resources::LoadBytes("GameConfigData/Missing.json").has_value());
    EXPECT_TRUE(Resources::Exists("readme"));
    EXPECT_FALSE(Resources::Exists("GameConfigData/logo"));  // art sources are not resources
    EXPECT_EQ(Resources::AssetPaths(), (std::vector<std::string>{"GameConfigData/LevelData.json", "readme"}));

    // The list of files is held between calls: one added later stays unknown until Rescan.
    std::ofstream(root_ / "later.txt") << "x";
    EXPECT_FALSE(Resources::Exists("later"));
    Resources::Rescan();
    EXPECT_TRUE(Resources::Exists("later"));
}

TEST_F(ResourcesTest, TemplatesAreBuiltOnceAndStayInactive) {
    int builds = 0;
    // The builder fills a root it is handed. It names the child alone; the root's own name matches
    // the last part of the path.
    Resources::RegisterTemplate("Prefab/Arrow", [&](GameObject& root) {
        ++builds;
        Resources::TemplateScene().CreateGameObject("Arrow", &root.transform());
    });
    GameObject* t = Resources::Load("Prefab/Arrow");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Arrow");
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(Resources::Load("Prefab/Arrow"), t);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Resources::Load("Prefab/Nothing"), nullptr);

    // Copies of the inactive template come out active and bring its child along.
    GameObject& a = Object::Instantiate(*t);
    GameObject& b = Object::Instantiate(*t);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.name, "Arrow(Clone)");
    EXPECT_NE(a.transform().Find("Arrow"), nullptr);
    EXPECT_TRUE(a.activeInHierarchy());

    // Clearing destroys the built object, which empties the Ref, but keeps the registered builder,
    // so the next Load runs it again.
    Ref<GameObject> old = t;
    Resources::ClearTemplates();
    EXPECT_EQ(old, nullptr);
    EXPECT_NE(Resources::Load("Prefab/Arrow"), nullptr);
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace canopy
