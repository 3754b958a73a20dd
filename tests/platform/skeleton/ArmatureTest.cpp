/*
 * Drives armatures without an engine or a renderer: a RigFactory builds them, and the tests set
 * offsets, play animations, step time by hand and read back the resulting positions. Bone
 * positions compose from parent to child, a slot adds its display's place on the bone, and a child
 * armature takes its place from the slot that holds it. Other tests cover loading and refusing
 * skeleton data, the links between host and child, and event delivery, where an update queues
 * events and a dispatch hands them to listeners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SkeletonFixture.h"
#include "platform/skeleton/Armature.h"

namespace canopy {
namespace {

using testing::RigFactory;
constexpr float kPi = std::numbers::pi_v<float>;

TEST(ArmaturePose, ComposesThroughTheParentChainWithFlipAndOffset) {
    // arm sits 1 unit right of the root, hand 0.5 further along the arm. Rotations are clockwise.
    struct Case {
        const char* what;
        // In radians, positive clockwise, like the bone rotations.
        float armOffset;
        bool flip;
        float handX, handY;
    };
    // The hand's 0.5 turns about the arm's origin at (1, 0): a quarter turn anticlockwise makes it
    // (0, 0.5), which puts the hand at (1, 0.5). The flip then negates x of the composed result,
    // giving (-1, 0.5), and leaves y alone.
    const Case cases[] = {
        {"setup pose", 0, false, 1.5f, 0},
        {"arm turned a quarter anticlockwise lifts the hand", -kPi / 2, false, 1.0f, 0.5f},
        {"arm turned a quarter clockwise drops it", kPi / 2, false, 1.0f, -0.5f},
        {"flipped setup mirrors x", 0, true, -1.5f, 0},
        {"flipped and lifted", -kPi / 2, true, -1.0f, 0.5f},
    };
    RigFactory rig;
    for (const Case& c : cases) {
        // A fresh armature for each case, so no flip or offset carries over from the one before.
        auto armature = rig.Build();
        armature->SetFlipX(c.flip);
        Bone* arm = armature->GetBone("arm");
        arm->offset.rotation = c.armOffset;
        // The offset is a plain field, so writing it tells the bone nothing; this call makes the
        // new value count. Calling it on the arm is enough for the hand below it to move too.
        arm->InvalidUpdate();
        const Bone* hand = armature->GetBone("hand");
        EXPECT_NEAR(hand->globalX(), c.handX, 1e-5f) << c.what;
        EXPECT_NEAR(hand->globalY(), c.handY, 1e-5f) << c.what;
    }
}

TEST(ArmaturePose, OffsetRotationIsLaidOnTopOfTheAnimation) {
    RigFactory rig;
    auto armature = rig.Build();
    // With the arm's origin at (1, 0), 30 degrees clockwise puts the hand near (1.433, -0.25).
    armature->animation().Play("hold");  // arm held 30 degrees clockwise
    armature->AdvanceTime(0.1f);
    const Bone* hand = armature->GetBone("hand");
    const float deg = kPi / 180;
    EXPECT_NEAR(hand->globalX(), 1 + 0.5f * std::cos(30 * deg), 1e-5f);
    EXPECT_NEAR(hand->globalY(), -0.5f * std::sin(30 * deg), 1e-5f);

    Bone* arm = armature->GetBone("arm");
    // Equal and opposite to the held 30 degrees, so the two sum to zero and the hand is back at
    // its setup place.
    arm->offset.rotation = -30 * deg;
    arm->InvalidUpdate();
    EXPECT_NEAR(hand->globalX(), 1.5f, 1e-5f);
    EXPECT_NEAR(hand->globalY(), 0.0f, 1e-5f);
    // The animation keeps playing under the offset: the next update still cancels out.
    armature->AdvanceTime(0.3f);
    // The animation's pose excludes the offset: it still reads 30 degrees while the hand lies
    // level.
    EXPECT_NEAR(arm->animationPose().rotation, 30 * deg, 1e-5f);
    EXPECT_NEAR(hand->globalY(), 0.0f, 1e-5f);
}

TEST(ArmaturePose, SlotsFollowTheirDisplaysAndBones) {
    RigFactory rig;
    auto armature = rig.Build();
    // The hand bone lies at 1.5 and the display adds 0.1 along it, hence 1.6. The pointer stays
    // good across the flip, which needs no separate invalidation before the position is read
    // again.
    const Slot* hand = armature->GetSlot("hand");
    ASSERT_NE(hand, nullptr);
    // The hand slot shows its first display (10 px along the hand) by default.
    EXPECT_NEAR(hand->globalX(), 1.6f, 1e-5f);
    armature->SetFlipX(true);
    EXPECT_NEAR(hand->globalX(), -1.6f, 1e-5f);
    // An unknown name yields null rather than an exception, so callers have to check.
    EXPECT_EQ(armature->GetSlot("missing"), nullptr);
    EXPECT_EQ(armature->GetBone("missing"), nullptr);
}

TEST(ArmatureData, ListsAnimationsInDataOrderAndScalesLengths) {
    RigFactory rig;
    auto armature = rig.Build();
    EXPECT_EQ(armature->animationNames(),
              (std::vector<std::string>{"swing", "once", "thrice", "hold", "other"}));
    // Lengths are scaled once, at loading, so the shared data already holds units and not authored
    // pixels.
    EXPECT_FLOAT_EQ(armature->data().bones[1].setup.x, 1.0f);
    EXPECT_FLOAT_EQ(armature->data().bones[1].length, 0.5f);
}

TEST(ArmatureData, BrokenFilesAreRefusedWithTheirFault) {
    struct Case {
        const char* what;
        const char* json;
        // A part of the message, not the whole: enough to show that the fault names the offending
        // bone, rule or path.
        const char* mentions;
    };
    const Case cases[] = {
        {"not JSON", "{", "rig.json"},
        {"no armatures", R"({"name": "x", "armatures": []})", "no armatures"},
        {"parent after child",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "parent": "c"}, {"name": "c"}]}]})",
         "\"c\""},
        {"slot on a missing bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "q"}]}]})",
         "\"q\""},
        {"timeline of a missing bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}],
             "animations": [{"name": "m", "duration": 1, "bones": {"z": {"rotate": []}}}]}]})",
         "\"z\""},
        {"keys out of order",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}],
             "animations": [{"name": "m", "duration": 1,
               "bones": {"r": {"rotate": [{"time": 0.5}, {"time": 0.2}]}}}]}]})",
         "increasing"},
        {"colour timeline that is not a list of keys",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "animations": [{"name": "m", "duration": 1,
               "slots": {"s": {"color": {"time": 0, "color": [1, 0, 0, 1]}}}}]}]})",
         "array of keys"},
        // Numbers that no float or int holds are refused where they stand, before any conversion.
        {"a bone at 1e300", R"({"armatures": [{"name": "a", "bones": [{"name": "r", "x": 1e300}]}]})",
         "rig.json: at armatures[0].bones[0].x: the number 1e300 is beyond"},
        {"a play count of 1e10",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}],
             "animations": [{"name": "m", "duration": 1, "playTimes": 1e10}]}]})",
         "at armatures[0].animations[0].playTimes: the number 1e10"},
        {"a display index of 1e10",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}],
             "slots": [{"name": "s", "bone": "r", "display": 1e10, "displays": [{"name": "d"}]}]}]})",
         "at armatures[0].slots[0].display: the number 1e10"},
        {"a key twice", R"({"armatures": [{"name": "a", "bones": [{"name": "r", "x": 1, "x": 2}]}]})",
         "at armatures[0].bones[0].x: the key \"x\" appears twice"},
    };
    // Nested far deeper than any skeleton: refused before anything recurses into it.
    const std::string deep = R"({"armatures": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Faults found by the JSON layer must arrive as SkeletonDataError as well; another type would
    // escape this handler and fail the test.
    try {
        (void)SkeletonData::Parse(deep, 0.01f, {}, "rig.json");
        ADD_FAILURE() << "nested 100000 deep: accepted";
    } catch (const SkeletonDataError& e) {
        EXPECT_NE(std::string(e.what()).find("rig.json: nested deeper than"), std::string::npos) << e.what();
    }
    for (const Case& c : cases) {
        try {
            (void)SkeletonData::Parse(c.json, 0.01f, {}, "rig.json");
            // Reached when Parse returned normally. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SkeletonDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(ArmatureChild, ChildMovesWithItsSlotAndLinksDieWithEitherSide) {
    RigFactory rig;
    auto host = rig.Build();
    Slot* hand = host->GetSlot("hand");
    {
        // Owned by this inner block, so the child is destroyed at its closing brace while the host
        // lives on.
        auto child = rig.Build();
        hand->SetChildArmature(child.get());
        EXPECT_EQ(child->parentSlot(), hand);
        EXPECT_EQ(hand->childArmature(), child.get());
        const Affine2D before = child->ToRootSpace();
        EXPECT_NEAR(before.tx, 1.6f, 1e-5f);
        Bone* arm = host->GetBone("arm");
        arm->offset.rotation = -kPi / 2;
        arm->InvalidUpdate();
        // Nothing is called on the child: its transform is worked out from the slot. With the arm
        // turned up, the hand's 0.5 and the display's 0.1 both point along y from (1, 0), giving
        // (1, 0.6).
        const Affine2D after = child->ToRootSpace();
        EXPECT_NEAR(after.tx, 1.0f, 1e-5f);
        EXPECT_NEAR(after.ty, 0.6f, 1e-5f);
    }
    // The child went away: the slot must not keep a dangling pointer.
    EXPECT_EQ(hand->childArmature(), nullptr);

    auto child = rig.Build();
    hand->SetChildArmature(child.get());
    // Now the host goes first, and its slots with it, so hand must not be used from here on. The
    // child loses its parent slot and its root space falls back to its own origin.
    host.reset();
    EXPECT_EQ(child->parentSlot(), nullptr);
    EXPECT_NEAR(child->ToRootSpace().tx, 0.0f, 1e-6f);
}

TEST(ArmatureEvents, ListenerAddedTwiceIsCalledOnceAndRemovedListenersAreNot) {
    RigFactory rig;
    auto armature = rig.Build();
    int calls = 0;
    // Kept in a variable because adding, querying and removing must all be given the same
    // listener.
    const ArmatureListener listener = ArmatureListener::FromLambda([&](const EventObject&) { ++calls; });
    EXPECT_TRUE(armature->AddEventListener(EventObject::kComplete, listener));
    EXPECT_FALSE(armature->AddEventListener(EventObject::kComplete, listener));
    armature->animation().Play("once");
    // One second runs past the end of the animation, and AdvanceTime also delivers what it queued,
    // so the count can be read straight after.
    armature->AdvanceTime(1.0f);
    EXPECT_EQ(calls, 1);

    EXPECT_TRUE(armature->RemoveEventListener(EventObject::kComplete, listener));
    EXPECT_FALSE(armature->HasEventListener(EventObject::kComplete, listener));
    // Played to its end again, so a completion does occur and the unchanged count is due to the
    // removal.
    armature->animation().Play("once");
    armature->AdvanceTime(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(ArmatureEvents, DisposedArmatureNeitherUpdatesNorSpeaks) {
    RigFactory rig;
    auto armature = rig.Build();
    int calls = 0;
    armature->AddEventListener(EventObject::kFrameEvent,
                               ArmatureListener::FromLambda([&](const EventObject&) { ++calls; }));
    armature->animation().Play("swing");
    // Update moves the animation without delivering, which leaves an event waiting at the moment
    // of disposal.
    armature->Update(0.3f);  // "a" queued
    armature->Dispose();
    // Both calls are allowed on a disposed armature and do nothing: the first must not deliver the
    // waiting event, the second must not produce new ones.
    armature->DispatchEvents();
    armature->AdvanceTime(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(armature->disposed());
}

}  // namespace
}  // namespace canopy
