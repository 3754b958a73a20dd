// The game's characters as the art pipeline builds them: the names the duel plays and dresses by.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {
namespace {

// Each of these 13 slots is expected to have displays named after it with the suffixes _1, _2 and
// _3 in every enemy skeleton.
constexpr const char* kDressSlots[] = {"m_maozi",  "m_yanjing", "m_zuiba",  "m_huzi", "m_yifu",
                                       "m_yaodai", "m_shou_l",  "m_shou_r", "m_bi_l", "m_bi_r",
                                       "m_tui_l",  "m_tui_r",   "m_gong"};

class CharacterDataTest : public ::testing::Test {
protected:
    void SetUp() override { factory.Clear(); }
    // The framework makes a new fixture for each test, so a skeleton loaded by one test cannot
    // satisfy a lookup in another.
    SkeletonFactory factory;
};

TEST_F(CharacterDataTest, HeroHasItsBonesAndAnimationsAndAimsWithTheChest) {
    // Loading has to come first, as BuildArmature only finds data the factory already holds. A
    // failed load stops the test here.
    ASSERT_TRUE(factory.LoadSkeleton("hero"));
    auto hero = factory.BuildArmature("hero", "hero");
    ASSERT_NE(hero, nullptr);
    for (const char* bone : {"shangshen", "jian", "jiantou"}) {
        EXPECT_NE(hero->GetBone(bone), nullptr) << bone;
    }
    for (const char* anim : {"daiji", "lagong", "sheji", "tiao", "siwang", "siwang01"}) {
        EXPECT_NE(hero->data().GetAnimation(anim), nullptr) << anim;
    }
    // The play counts come from the exported data and not from code, so an export that changes
    // them is caught here.
    EXPECT_EQ(hero->data().GetAnimation("daiji")->playTimes, 0);
    EXPECT_EQ(hero->data().GetAnimation("sheji")->playTimes, 1);
    // The arrow and its head turn with the chest: for every aim in +-80 degrees they stay on the
    // line through the chest at that angle, and a negative (anticlockwise) aim lifts them.
    Bone* chest = hero->GetBone("shangshen");
    const Bone* head = hero->GetBone("jiantou");
    for (const float deg : {-80.0f, -45.0f, 0.0f, 30.0f, 80.0f}) {
        // The angle is assigned and not added, so each aim starts from the setup pose whatever the
        // previous one was.
        chest->offset.rotation = deg * std::numbers::pi_v<float> / 180;
        chest->InvalidUpdate();
        const float dx = head->globalX() - chest->globalX();
        const float dy = head->globalY() - chest->globalY();
        // Bone rotation counts clockwise while atan2 counts anticlockwise, hence the negated dy.
        // An aim of -45 lifts the head until dy equals dx, and atan2(-dy, dx) gives -45 again. The
        // 0 case shows that the unaimed line from chest to head is level.
        EXPECT_NEAR(std::atan2(-dy, dx) * 180 / std::numbers::pi_v<float>, deg, 0.5f) << deg;
    }
}

TEST_F(CharacterDataTest, EnemiesCarryTheirAnchorsAnimationsAndThreeLooksPerDressSlot) {
    for (const char* name : {"hnpc_m", "hnpc_s", "boss"}) {
        // One name serves for the skeleton data, the armature and the atlas alike, and the calls
        // below rely on that.
        ASSERT_TRUE(factory.LoadSkeleton(name)) << name;
        auto enemy = factory.BuildArmature(name, name);
        ASSERT_NE(enemy, nullptr) << name;
        EXPECT_NE(enemy->GetBone("m_shangshen"), nullptr) << name;
        EXPECT_NE(enemy->GetBone("m_jian"), nullptr) << name;
        EXPECT_NE(enemy->GetSlot("m_tou"), nullptr) << name;
        EXPECT_NE(enemy->GetSlot("m_shangshen"), nullptr) << name;
        for (const char* anim :
             {"chuchang", "daiji", "tiao", "beiji", "baotou", "siwang", "jifei", "sheji"}) {
            EXPECT_NE(enemy->data().GetAnimation(anim), nullptr) << name << " " << anim;
        }
        const TextureAtlasData* atlas = factory.GetAtlasData(name);
        ASSERT_NE(atlas, nullptr) << name;
        for (const char* slot : kDressSlots) {
            Slot* s = enemy->GetSlot(slot);
            ASSERT_NE(s, nullptr) << name << " " << slot;
            for (int look = 1; look <= 3; ++look) {
                // Looks count from 1, so slot "m_gong" yields "m_gong_1" to "m_gong_3".
                const std::string display = std::string(slot) + "_" + std::to_string(look);
                EXPECT_TRUE(factory.ReplaceSlotDisplay(name, name, slot, display, *s))
                    << name << " " << display;
                // The display entry and its picture live in separate data, so a look may be known
                // to the skeleton and still have no region in the atlas. Both are checked.
                EXPECT_NE(atlas->GetRegion(display), nullptr) << name << " " << display << " has no art";
            }
        }
    }
    // The boss stands visibly taller than a monster.
    auto monster = factory.BuildArmature("hnpc_m", "hnpc_m");
    auto boss = factory.BuildArmature("boss", "boss");
    // Head height above the root stands for body size: a monster's head at 1.0 would require the
    // boss's above 1.3.
    EXPECT_GT(boss->GetSlot("m_tou")->globalY(), 1.3f * monster->GetSlot("m_tou")->globalY());
}

}  // namespace
}  // namespace canopy
