/*
 * Exercises the skeleton factory on the two small data sets that RigFactory parses, rig first and
 * dress second, and then the parser of packed atlas descriptions. Each factory test makes its own
 * RigFactory, so clearing the cache or changing a slot can't affect another test. The atlas tests
 * need no factory, as they hand JSON text straight to the parser.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {
namespace {

using testing::RigFactory;

TEST(SkeletonFactory, BuildsByNameOrTheFirstListed) {
    RigFactory rig;
    EXPECT_EQ(rig.factory.BuildArmature()->name(), "rig");
    EXPECT_EQ(rig.factory.BuildArmature("dress")->name(), "dress");
    // An empty armature name with a data name takes the first armature listed in that data.
    EXPECT_EQ(rig.factory.BuildArmature({}, "dress")->name(), "dress");
    // Naming the data limits the search to it: "dress" is found on its own above, but not inside
    // "rig".
    EXPECT_EQ(rig.factory.BuildArmature("dress", "rig"), nullptr);
    EXPECT_EQ(rig.factory.BuildArmature("nobody"), nullptr);
}

TEST(SkeletonFactory, CachesByNameAndClearKeepsBuiltArmaturesAlive) {
    RigFactory rig;
    SkeletonData* first = rig.factory.GetSkeletonData("rig");
    ASSERT_NE(first, nullptr);
    // Parsing data whose name is already cached gives back the cached object, so the name list
    // below has no second "rig".
    EXPECT_EQ(rig.factory.ParseSkeletonData(testing::kRigJson), first);
    EXPECT_EQ(rig.factory.skeletonDataNames(), (std::vector<std::string>{"rig", "dress"}));
    auto armature = rig.Build();
    rig.factory.Clear();
    EXPECT_EQ(rig.factory.GetSkeletonData("rig"), nullptr);
    EXPECT_EQ(rig.factory.BuildArmature(), nullptr);
    // The armature still plays on the data it holds.
    ASSERT_NE(armature->animation().Play("swing"), nullptr);
    armature->AdvanceTime(0.5f);
    // Half of the one-second swing from 0 to 90 degrees has played, so the arm is well past this
    // bound.
    EXPECT_GT(armature->GetBone("arm")->animationPose().rotation, 0.1f);
}

TEST(SkeletonFactory, ReplacesASlotDisplayFromAnyLoadedData) {
    RigFactory rig;
    auto armature = rig.Build();
    Slot* body = armature->GetSlot("body");
    // -1: the display shown now.
    ASSERT_TRUE(rig.factory.ReplaceSlotDisplay("dress", "dress", "body", "body_red", *body, -1));
    ASSERT_NE(body->display(), nullptr);
    EXPECT_EQ(body->display()->name, "body_red");
    EXPECT_EQ(body->display()->atlasName, "dress_tex");
    // The x of 5 in body_red arrives scaled by 0.01.
    EXPECT_NEAR(body->globalX(), 0.05f, 1e-6f);
    // A given index replaces that one and leaves the shown one.
    ASSERT_TRUE(rig.factory.ReplaceSlotDisplay("dress", "dress", "body", "body_blue", *body, 1));
    EXPECT_EQ(body->displays()[1].name, "body_blue");
    EXPECT_EQ(body->display()->name, "body_red");
    // Only this armature changed.
    EXPECT_EQ(rig.Build()->GetSlot("body")->display()->name, "body_1");

    struct Case {
        const char* data;
        const char* arm;
        const char* slot;
        const char* display;
    };
    // Each row breaks one step of the lookup, in order: data, armature, slot, display.
    const Case missing[] = {{"nope", "dress", "body", "body_red"},
                            {"dress", "nope", "body", "body_red"},
                            {"dress", "dress", "nope", "body_red"},
                            {"dress", "dress", "body", "nope"}};
    for (const Case& c : missing) {
        EXPECT_FALSE(rig.factory.ReplaceSlotDisplay(c.data, c.arm, c.slot, c.display, *body))
            << c.data << "/" << c.arm << "/" << c.slot << "/" << c.display;
        EXPECT_EQ(body->display()->name, "body_red");
    }
    // The copy outlives the data it came from.
    rig.factory.Clear();
    EXPECT_EQ(body->display()->name, "body_red");
}

TEST(TextureAtlasData, ReadsThePackedDescriptionAndRefusesRegionsOutsideTheImage) {
    const auto atlas = TextureAtlasData::Parse(
        R"({"width": 64, "height": 32, "sprites": {"arm": {"x": 2, "y": 4, "w": 20, "h": 10, "pivot": [0, 0.5]},
                                                   "leg": {"x": 30, "y": 0, "w": 8, "h": 8}}})",
        "rig", "Skeleton/rig/rig");
    const auto* arm = atlas->GetRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->width, 20);
    EXPECT_FLOAT_EQ(arm->pivot.x, 0);
    // The leg gives no pivot, so it gets the centre.
    EXPECT_FLOAT_EQ(atlas->GetRegion("leg")->pivot.x, 0.5f);
    EXPECT_EQ(atlas->GetRegion("tail"), nullptr);
    // The region ends at 10 + 8 = 18, beyond the width of 16.
    EXPECT_THROW((void)TextureAtlasData::Parse(
                     R"({"width": 16, "height": 16, "sprites": {"a": {"x": 10, "y": 0, "w": 8, "h": 8}}})",
                     "bad", "bad"),
                 TextureAtlasError);
    // A number far out of range, a width given as a string, and a repeated sprite name with empty
    // bodies.
    for (const char* broken :
         {R"({"width": 16, "height": 16, "sprites": {"arm-1": {"x": 1e300, "y": 0, "w": 8, "h": 8}}})",
          R"({"width": 16, "height": 16, "sprites": {"arm-1": {"x": 0, "y": 0, "w": "8", "h": 8}}})",
          R"({"width": 16, "height": 16, "sprites": {"arm-1": {}, "arm-1": {}}})"}) {
        try {
            (void)TextureAtlasData::Parse(broken, "bad", "bad", 1, "bad.atlas.json");
            ADD_FAILURE() << broken << ": accepted";
        } catch (const TextureAtlasError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the source name.
            EXPECT_EQ(message.rfind("bad.atlas.json: ", 0), 0u) << message;
            EXPECT_NE(message.find("\"arm-1\""), std::string::npos) << message;  // names the sprite
        }
    }
}

}  // namespace
}  // namespace canopy
