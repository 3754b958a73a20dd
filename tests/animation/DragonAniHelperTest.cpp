/*
 * Exercises the static helpers that work on a bare armature display: world positions of bones and
 * slots, shortcuts that start an animation by index or name, and players held by a unique_ptr
 * instead of being added as components. The displays come from the fixture's actor data, except in
 * the last test, which builds its skeleton from resource paths. Playback results are read after
 * Tick has run enough frames; at 60 frames a second, 32 of them cover a 0.5 s animation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimationFixture.h"
#include "animation/DragonAniHelper.h"
#include "animation/DragonBoneAni.h"
#include "platform/skeleton/Armature.h"

namespace canopy::testing {
namespace {

using DragonAniHelperTest = AnimationTest;

TEST_F(DragonAniHelperTest, BoneAndSlotPositionsAreWhereTheyAreInTheWorld) {
    ArmatureComponent& display = Display();
    const Bone& hand = *display.armature()->GetBone("hand");
    const Slot& weapon = *display.armature()->GetSlot("weapon");
    // Unrotated, unscaled at the origin, the hand sits at its global (2, 3): y up, nothing mirrored.
    Vector2 p = DragonAniHelper::GetBonePos(display, hand);
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, 3, 1e-5f);
    // The weapon's display half a unit along the hand.
    p = DragonAniHelper::GetSlotPos(display, weapon);
    // The bone's 200 plus the display's own 50 make 250 data units, which is 2.5 in the world.
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, 3, 1e-5f);

    // The flip negates x for the bone and for the display's offset along it, so 2.5 becomes -2.5
    // and y stays.
    display.SetFlipX(true);
    p = DragonAniHelper::GetBonePos(display, hand);
    EXPECT_NEAR(p.x, -2, 1e-5f);
    EXPECT_NEAR(p.y, 3, 1e-5f);
    p = DragonAniHelper::GetSlotPos(display, weapon);
    EXPECT_NEAR(p.x, -2.5f, 1e-5f);

    // The display object's own placement: moved to (1, 1), turned a quarter counter-clockwise and
    // doubled, the flipped hand at (-2, 3) lands at (1 - 6, 1 - 4).
    display.transform().SetPosition({1, 1, 0});
    display.transform().SetLocalEulerAngles({0, 0, 90});
    display.transform().SetLocalScale({2, 2, 1});
    // Scale, then turn, then move: (-2, 3) doubles to (-4, 6), a quarter turn makes it (-6, -4),
    // and adding (1, 1) gives (-5, -3).
    p = DragonAniHelper::GetBonePos(display, hand);
    EXPECT_NEAR(p.x, -5, 1e-4f);
    EXPECT_NEAR(p.y, -3, 1e-4f);
}

TEST_F(DragonAniHelperTest, ShortcutsPlayAnyDisplayWithTheStoredCountAndNoFade) {
    ArmatureComponent& display = Display();
    EXPECT_EQ(DragonAniHelper::GetAniNameByIndex(display, 0), "idle");
    EXPECT_EQ(DragonAniHelper::GetAniNameByIndex(display, 1), "attack");
    // Four animations give indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(DragonAniHelper::GetAniNameByIndex(display, 4), "");
    EXPECT_EQ(DragonAniHelper::GetAniNameByIndex(display, -1), "");

    auto& player = display.gameObject().AddComponent<DragonBoneAni>();
    player.FadeInTime = 0.5f;  // the shortcuts ignore the player's fade
    DragonAniHelper::PlayByIndex(display, 2);
    Tick();
    EXPECT_EQ(display.animation().lastAnimationName(), "wave");
    EXPECT_EQ(display.animation().GetTrack("wave")->weight(), 1.0f);
    EXPECT_EQ(display.animation().GetTrack("wave")->playTimes(), 3);
    // An index outside the list leaves the current animation alone.
    DragonAniHelper::PlayByIndex(display, 9);
    EXPECT_EQ(display.animation().lastAnimationName(), "wave");
    DragonAniHelper::PlayByName(display, "spin");
    EXPECT_EQ(display.animation().lastAnimationName(), "spin");
    EXPECT_EQ(display.animation().GetTrack("spin")->playTimes(), 0);
}

TEST_F(DragonAniHelperTest, AWrappingPlayerHearsCompletionsButNoFrameEvents) {
    ArmatureComponent& display = Display();
    std::unique_ptr<DragonBoneAni> player = DragonAniHelper::CreateDragonBoneAni(display);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->mArmature, &display);
    int events = 0;
    player->AddEventCallBack("fireOn",
                             EventCallBackFuction::FromLambda([&](const EventObject&) { ++events; }));
    player->PlayOnceAndGotoDefault("attack");
    Tick(32);
    // The run passed "fireOn" at 0.1 s without a call, yet the return to "idle" shows that the
    // completion arrived.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(display.animation().lastAnimationName(), "idle");

    // Dropped before its skeleton: the skeleton no longer calls it.
    player.reset();
    display.animation().Play("attack");
    Tick(32);
    // With the player gone nothing brings the default back, so "attack" stays the last animation.
    EXPECT_EQ(display.animation().lastAnimationName(), "attack");
}

TEST_F(DragonAniHelperTest, TheFactoryBuildsAPlayerFromResourcePaths) {
    std::unique_ptr<DragonBoneAni> player =
        DragonBoneAni::CreateDragonBoneAni("Skeleton/HintUI/HintUI_ske", "Skeleton/HintUI/HintUI_tex");
    ASSERT_NE(player, nullptr);
    ArmatureComponent* display = player->mArmature.get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->armature()->name(), "HintUI");
    EXPECT_EQ(display->transform().localPosition(), Vector3(0, 0, 0));
    int completes = 0;
    player->AddCompliteCallBack(CompliteFuction::FromLambda([&] { ++completes; }));
    player->Play("newAnimation");
    Tick(66);  // 1.1 s of a 1 s animation played once
    EXPECT_EQ(completes, 1);

    // Clearing disposes of the skeleton and takes its display object away.
    const Ref<GameObject> object = display->gameObject();
    // The Ref reads as null once its object is destroyed, so it can be checked after the frame,
    // unlike the raw display pointer.
    player->clear();
    Tick();
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(DragonBoneAni::CreateDragonBoneAni("Skeleton/none/none_ske", "Skeleton/none/none_tex"),
              nullptr);
}

}  // namespace
}  // namespace canopy::testing
