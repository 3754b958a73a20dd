/*
 * Runs the resource helper against files and templates that each test sets up for itself. One
 * group reads text resources and checks how a file name becomes a resource path; another registers
 * template builders, then tells copies of a template from the template itself by address and by
 * name. Failures are observed through captured log lines or through the type of the exception,
 * which depends on the global debugging switch. The fixture therefore turns that switch off after
 * each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigFixture.h"
#include "config/ResourceHelper.h"
#include "config/app/AppConfig.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "scene/log/Assert.h"

namespace canopy {
namespace {

class ResourceHelperTest : public testing::AssetRootTest {
protected:
    // DEBUGGING is static and outlives the test. Resetting it here also covers a test that stopped
    // at a failed assertion, so the next one starts with it off.
    void TearDown() override {
        AppConfig::DEBUGGING = false;
        AssetRootTest::TearDown();
    }
};

TEST_F(ResourceHelperTest, QueryFileContentCutsTheNameBeforeTxt) {
    WriteAsset("GameConfigData/TargetData.json.txt", "target");
    // A decoy: if ".json" were cut along with ".txt", the lookup would end at this file and return
    // "wrong one".
    WriteAsset("GameConfigData/TargetData.txt", "wrong one");
    WriteAsset("notes.txt", "notes");

    const auto bytes = ResourceHelper::QueryFileContent("GameConfigData/TargetData.json.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "target");
    const auto notes = ResourceHelper::QueryFileContent("notes.txt");
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(std::string(notes->begin(), notes->end()), "notes");

    struct Case {
        const char* fileName;
        const char* path;
    };
    // The cut is made at the first ".txt" wherever it stands, not just at the end: "dir.txt/x.txt"
    // becomes "dir" and "twice.txt.txt" becomes "twice". A name without it passes through
    // unchanged.
    for (const Case& c :
         {Case{"GameConfigData/LevelData.json.txt", "GameConfigData/LevelData.json"}, Case{"a/b.txt", "a/b"},
          Case{"twice.txt.txt", "twice"}, Case{"dir.txt/x.txt", "dir"}, Case{"no-suffix", "no-suffix"}}) {
        EXPECT_EQ(ResourceHelper::TextResourcePath(c.fileName), c.path) << c.fileName;
    }
}

TEST_F(ResourceHelperTest, QueryFileContentReportsMissingAndNonTextResourcesOnTheIoChannel) {
    // This resource exists but is an image, so asking for it as "jindu.txt" must give the same
    // empty result and the same log line as a missing one.
    WriteAsset("Image/ui/jindu.png", "\x89PNG");
    LogCapture capture;
    EXPECT_FALSE(ResourceHelper::QueryFileContent("GameConfigData/Missing.json.txt").has_value());
    EXPECT_FALSE(ResourceHelper::QueryFileContent("Image/ui/jindu.txt").has_value());
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].message,
              "[IO]\tunsupport file type, name = GameConfigData/Missing.json.txt");
    EXPECT_EQ(capture.Lines()[1].message, "[IO]\tunsupport file type, name = Image/ui/jindu.txt");
}

TEST_F(ResourceHelperTest, LoadResMakesDistinctCopiesNamedExactlyAsTheTemplate) {
    // The builder runs on the template's root. Its child is made in the template scene, under that
    // root, and each copy must bring along a child of its own.
    Resources::RegisterTemplate("Prefab/Arrow", [](GameObject& root) {
        Resources::TemplateScene().CreateGameObject("Arrow", &root.transform());
    });
    Resources::RegisterTemplate("Prefab/Odd", [](GameObject& root) { root.name = "Odd(Clone)Bow(Clone)"; });

    GameObject& first = ResourceHelper::LoadRes("Prefab/Arrow");
    GameObject& second = ResourceHelper::Load("Prefab/Arrow");
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.name, "Arrow");
    EXPECT_EQ(second.name, "Arrow");
    ASSERT_EQ(first.children().size(), 1u);
    EXPECT_EQ(first.children()[0]->name, "Arrow");
    // The copy must not be the registered template, or changes to one arrow would show up in later
    // copies.
    EXPECT_NE(&first, Resources::Load("Prefab/Arrow"));

    // Every "(Clone)" goes, the template's own included.
    EXPECT_EQ(ResourceHelper::LoadRes("Prefab/Odd").name, "OddBow");

    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = ResourceHelper::LoadRes("Prefab/Arrow", &parent.transform());
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(ResourceHelperTest, AWrongTemplatePathFailsTheAssertionOnlyWhileDebugging) {
    AppConfig::DEBUGGING = true;
    try {
        (void)ResourceHelper::LoadRes("Prefab/Nowhere");
        ADD_FAILURE() << "a wrong path must fail";
    } catch (const AssertionError& e) {
        EXPECT_EQ(std::string(e.what()), "wrong prefab path:Prefab/Nowhere");
    }
    // Debugging off: the assertion is silent and making the copy fails instead.
    AppConfig::DEBUGGING = false;
    try {
        (void)ResourceHelper::LoadRes("Prefab/Nowhere");
        ADD_FAILURE() << "a wrong path must fail";
    } catch (const AssertionError&) {
        // Handlers are tried in order, so an assertion is caught here before the runtime_error
        // handler is considered. That keeps the two kinds of failure apart.
        ADD_FAILURE() << "the assertion must be silent with debugging off";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Prefab/Nowhere"), std::string::npos);
    }
}

TEST_F(ResourceHelperTest, LoadObjGivesTheTemplateItself) {
    Resources::RegisterTemplate("Prefab/Cell", [](GameObject& root) { root.name = "Cell(Clone)"; });
    GameObject& loaded = ResourceHelper::LoadObj("Prefab/Cell");
    // No copy is made here, so the name without "(Clone)" is the shared template's own name, and
    // whoever changes the returned object changes the template.
    EXPECT_EQ(&loaded, Resources::Load("Prefab/Cell"));
    EXPECT_EQ(loaded.name, "Cell");
    EXPECT_THROW((void)ResourceHelper::LoadObj("Prefab/None"), std::runtime_error);
}

TEST(ResourceHelperNameTest, GetNameCutsTheResourcesFolderAndTheFirstDot) {
    struct Case {
        const char* fileName;
        const char* name;
    };
    // The name is what lies between "Resources/" and the first dot, so "ui.big.png" gives "ui".
    // Without that folder the result is empty, and so it is for "Assets.old/Resources/x.png",
    // where the first dot comes before the folder.
    for (const Case& c : {Case{"Assets/Resources/Image/ui/jindu.png", "Image/ui/jindu"},
                          Case{"Assets/Resources/Atlas/ui.big.png", "Atlas/ui"}, Case{"Resources/a.txt", "a"},
                          Case{"Assets/Art/jindu.png", ""}, Case{"Assets.old/Resources/x.png", ""}}) {
        EXPECT_EQ(ResourceHelper::GetName(c.fileName), c.name) << c.fileName;
    }
}

}  // namespace
}  // namespace canopy
