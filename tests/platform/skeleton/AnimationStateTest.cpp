/*
 * Plays small skeletons by hand-fed time and checks the bone poses, the slots and the events that
 * come out. A test builds an armature, starts an animation through its AnimationState and calls
 * AdvanceTime; the pose is then read from the bone, and events reach listeners once the update is
 * done. Most of the tests use the rig from RigFactory, while the last one loads its own data with
 * several keys per timeline. Animation data is shared between the armatures of one factory, so the
 * tests that change or count plays build a fresh rig.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "platform/skeleton/Armature.h"

namespace canopy {
namespace {

using testing::RigFactory;
// Poses hold radians while the expectations are written in degrees.
constexpr float kDeg = std::numbers::pi_v<float> / 180;
constexpr float kFrame = 1.0f / 60.0f;

// Records every event an armature delivers, with the track time seen at delivery.
struct Recorder {
    // Frame events are logged by name and completions as "complete:" plus the animation's name, so
    // one list shows the order of both kinds.
    std::vector<std::string> log;
    explicit Recorder(Armature& a) {
        // The callback holds this, so a Recorder must not be moved and must outlive later advances
        // of its armature.
        const auto cb = ArmatureListener::FromLambda([this](const EventObject& e) {
            log.push_back(e.type == EventObject::kComplete ? "complete:" + e.animationName : e.name);
        });
        a.AddEventListener(EventObject::kComplete, cb);
        a.AddEventListener(EventObject::kFrameEvent, cb);
    }
    [[nodiscard]] int completes() const {
        int n = 0;
        for (const auto& s : log) {
            // rfind with position 0 can match at the very start alone, which makes it a prefix
            // test.
            n += s.rfind("complete:", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

// Steps in whole frames of dt, so it can run past seconds by part of a frame. The small margin
// stops rounding from adding a step: 2.5 s in frames of 0.5 s is five steps, even if the sum comes
// out just below 2.5.
void Advance(Armature& a, float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) {
        a.AdvanceTime(dt);
    }
}

TEST(AnimationPlay, SamplesKeysBetweenFrames) {
    RigFactory rig;
    auto armature = rig.Build();
    armature->animation().Play("swing");
    // The arm turns from 0 to 90 degrees in one second, so half a second gives 45.
    armature->AdvanceTime(0.5f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().rotation, 45 * kDeg, 1e-4f);
    // Endless: a second and a half in is halfway through the second pass.
    armature->AdvanceTime(1.0f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().rotation, 45 * kDeg, 1e-4f);

    armature->animation().Play("once");
    // Half of the 0.5 s animation. The easing is symmetric, so its midpoint is also half of the
    // way to x = 1.
    armature->AdvanceTime(0.25f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().x, 0.5f, 1e-3f);  // eased, symmetric
    armature->AdvanceTime(5.0f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().x, 1.0f, 1e-5f);  // held at the end
    EXPECT_TRUE(armature->animation().isCompleted());
}

TEST(AnimationPlay, PlayCountsDecideWhenCompleteFires) {
    struct Case {
        const char* what;
        const char* animation;
        // -1 takes the count stored in the data, 0 plays endlessly and a positive number is the
        // count itself.
        int playTimes;
        float notYet;    // seconds after which it must still be running (and silent)
        float finished;  // seconds after which it completed once; < 0: never within 10 s
    };
    // The two times bracket the expected end by 0.05 s, three frames, on either side. For instance
    // "once" lasts 0.5 s, so three passes end at 1.5 s, between 1.45 and 1.55.
    const Case cases[] = {
        {"data default of once", "once", -1, 0.45f, 0.55f},
        {"once asked for", "swing", 1, 0.95f, 1.05f},
        {"n times", "once", 3, 1.45f, 1.55f},
        {"data default of three", "thrice", -1, 0.55f, 0.65f},
        {"endless asked for", "once", 0, 10.0f, -1},
        {"endless by data default", "swing", -1, 10.0f, -1},
    };
    for (const Case& c : cases) {
        RigFactory rig;
        auto armature = rig.Build();
        Recorder rec(*armature);
        armature->animation().Play(c.animation, c.playTimes);
        Advance(*armature, c.notYet);
        EXPECT_EQ(rec.completes(), 0) << c.what;
        EXPECT_TRUE(armature->animation().isPlaying()) << c.what;
        if (c.finished > 0) {
            // Time goes on from notYet, so just the difference is added.
            Advance(*armature, c.finished - c.notYet);
            EXPECT_EQ(rec.completes(), 1) << c.what;
            Advance(*armature, 2.0f);
            EXPECT_EQ(rec.completes(), 1) << c.what << ": complete must fire exactly once";
            EXPECT_FALSE(armature->animation().isPlaying()) << c.what;
        }
    }
}

TEST(AnimationPlay, ChangedDefaultCountIsSeenByEveryArmatureOfTheData) {
    RigFactory rig;
    auto first = rig.Build();
    auto second = rig.Build();
    // Changed through the first armature but played on the second, which was built earlier: the
    // two share the data, and the count is read when Play is called, not when the armature is
    // built.
    first->data().GetAnimation("swing")->playTimes = 1;  // swing was endless
    Recorder rec(*second);
    second->animation().Play("swing");
    Advance(*second, 1.1f);
    EXPECT_EQ(rec.completes(), 1);
    // And an armature built after the change.
    auto third = rig.Build();
    Recorder rec3(*third);
    third->animation().Play("swing", -1);
    Advance(*third, 1.1f);
    EXPECT_EQ(rec3.completes(), 1);
}

TEST(AnimationEvents, FrameEventsFireOncePerPassInOrder) {
    // "swing" lasts 1 s, so 2.5 s holds two whole passes and half of a third: "a" at 0.25 s comes
    // up three times and the later "b" twice. A 1.25 s frame crosses the end of a pass in one
    // update, and must neither lose an event nor change the order.
    for (const float dt : {kFrame, 0.5f, 1.25f}) {
        RigFactory rig;
        auto armature = rig.Build();
        Recorder rec(*armature);
        armature->animation().Play("swing");
        Advance(*armature, 2.5f, dt);
        EXPECT_EQ(rec.log, (std::vector<std::string>{"a", "b", "a", "b", "a"})) << "frame " << dt;
    }
}

TEST(AnimationEvents, EventsArriveAfterTheUpdateSoHandlersMayPlay) {
    RigFactory rig;
    auto armature = rig.Build();
    std::vector<float> armAtEvent;
    armature->AddEventListener(EventObject::kFrameEvent,
                               ArmatureListener::FromLambda([&](const EventObject& e) {
                                   armAtEvent.push_back(e.armature->GetBone("arm")->animationPose().rotation);
                                   // Replaces the animation that raised the event. This works
                                   // because the events wait until the update has finished going
                                   // through the tracks.
                                   e.armature->animation().Play("hold");
                               }));
    armature->AddEventListener(
        EventObject::kComplete, ArmatureListener::FromLambda([&](const EventObject& e) {
            e.armature->animation().Play("once");  // chaining from a completion is safe too
        }));
    armature->animation().Play("swing");
    armature->AdvanceTime(0.3f);
    ASSERT_EQ(armAtEvent.size(), 1u);
    // The pose had already moved to 0.3 s when "a" (at 0.25 s) was delivered.
    EXPECT_NEAR(armAtEvent[0], 27 * kDeg, 1e-4f);
    EXPECT_EQ(armature->animation().lastAnimationName(), "hold");
    // "swing" would have reached 0.8 s by now.
    armature->AdvanceTime(0.5f);
    EXPECT_EQ(armAtEvent.size(), 1u);  // swing is gone, its "b" never comes
}

TEST(AnimationFade, FadeInBlendsAndFadesOutTheSameLayerAndGroup) {
    RigFactory rig;
    auto armature = rig.Build();
    AnimationState& state = armature->animation();
    state.Play("hold");  // +30 degrees
    armature->AdvanceTime(0.1f);
    state.FadeIn("other", 1.0f);  // -30 degrees, same layer and group
    // Halfway through the fade both weigh one half: 30 * 0.5 - 30 * 0.5 = 0 degrees.
    armature->AdvanceTime(0.5f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().rotation, 0.0f, 1e-4f);
    armature->AdvanceTime(0.6f);
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().rotation, -30 * kDeg, 1e-4f);
    // The fade is over at 1.1 s, and the faded-out track is removed instead of staying on with no
    // weight.
    ASSERT_EQ(state.tracks().size(), 1u);
    EXPECT_EQ(state.tracks()[0]->name(), "other");

    // Another layer or another group is left alone.
    state.FadeIn("swing", 0.2f, -1, 1, "upper");
    state.FadeIn("hold", 0.2f, -1, 0, "lower");
    // Longer than the 0.2 s fades, so a replaced track would already be gone from the list.
    armature->AdvanceTime(0.3f);
    std::vector<std::string> names;
    for (const auto& t : state.tracks()) {
        names.push_back(t->name());
    }
    // Tracks are ordered by layer first: "hold" on layer 0 comes before "swing" on layer 1,
    // although it started later.
    EXPECT_EQ(names, (std::vector<std::string>{"other", "hold", "swing"}));
    state.FadeIn("other", 0.2f, -1, 0, "lower");
    armature->AdvanceTime(0.3f);
    names.clear();
    for (const auto& t : state.tracks()) {
        names.push_back(t->name());
    }
    // The new "other" replaced "hold", which shared its layer and group. The first "other" is on
    // the same layer but in another group, so it stays.
    EXPECT_EQ(names, (std::vector<std::string>{"other", "other", "swing"}));
}

TEST(AnimationSlots, DisplayAndColourTimelinesDriveTheSlot) {
    RigFactory rig;
    auto armature = rig.Build();
    Slot* body = armature->GetSlot("body");
    EXPECT_EQ(body->display()->name, "body_1");
    armature->animation().Play("hold");
    armature->AdvanceTime(kFrame);
    EXPECT_EQ(body->display()->name, "body_2");
    EXPECT_EQ(body->color(), Color(1, 0, 0, 1));
    armature->animation().Play("swing");
    armature->AdvanceTime(kFrame);
    // The red set by "hold" must not linger once another animation has taken over.
    EXPECT_EQ(body->color(), Color::white());
}

TEST(AnimationPlay, StopHoldsThePoseAndUnknownNamesPlayNothing) {
    RigFactory rig;
    auto armature = rig.Build();
    armature->animation().Play("swing");
    armature->AdvanceTime(0.5f);
    armature->animation().Stop();
    armature->AdvanceTime(0.3f);
    // Had time gone on, the arm would be at 72 degrees after 0.8 s.
    EXPECT_NEAR(armature->GetBone("arm")->animationPose().rotation, 45 * kDeg, 1e-4f);
    EXPECT_FALSE(armature->animation().isPlaying());
    EXPECT_EQ(armature->animation().Play("nope"), nullptr);
    // A failed Play leaves the record of the last animation as it was.
    EXPECT_EQ(armature->animation().lastAnimationName(), "swing");
}

TEST(AnimationPlay, PosesFollowLoopsRestartsAndChangesOfAnimation) {
    // Several keys per timeline, so a pose depends on finding the right pair of keys each frame:
    // after a loop starts over, after another animation takes over and during a cross-fade.
    SkeletonFactory factory;
    // "wave" has a key every quarter second, at 0, 90, 0, -90 and 0 degrees. "slide" moves the arm
    // by 10 pixels and back, and has no rotation of its own.
    factory.ParseSkeletonData(R"({
      "name": "wave",
      "armatures": [{
        "name": "wave",
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "animations": [
          {"name": "wave", "duration": 1.0, "playTimes": 0,
           "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.25, "value": 90},
                                        {"time": 0.5, "value": 0}, {"time": 0.75, "value": -90},
                                        {"time": 1, "value": 0}]}}},
          {"name": "slide", "duration": 1.0, "playTimes": 0,
           "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 10, "y": 0},
                                           {"time": 1, "x": 0, "y": 0}]}}}
        ]
      }]
    })");
    auto armature = factory.BuildArmature("wave", "wave");
    ASSERT_NE(armature, nullptr);
    AnimationState& state = armature->animation();
    const Bone& arm = *armature->GetBone("arm");
    // The steps run on one armature without a reset, so a step's expected pose depends on the ones
    // before it.
    struct Step {
        const char* what;
        const char* play;  // Play (or, with fade > 0, FadeIn) before advancing; nullptr: neither
        float fade;
        float advance;
        float rotation;  // degrees
        float x;         // loaded at 0.01 units a pixel
    };
    // Wave time 0.375 lies midway between 90 and 0, giving 45; 0.875 lies midway between -90 and
    // 0, giving -45; 1.125 wraps to 0.125, giving 45. In the last step wave goes from 0.625 to
    // 1.125, again 45 degrees, and slide is at its peak of 10 pixels, 0.1 units. At half weight
    // each that leaves 22.5 degrees and 0.05 units.
    const Step steps[] = {
        {"into the second key pair", "wave", 0, 0.375f, 45, 0},
        {"into the last key pair", nullptr, 0, 0.5f, -45, 0},
        {"the loop starts over", nullptr, 0, 0.25f, 45, 0},
        {"another animation takes over", "slide", 0, 0.25f, 0, 0.05f},
        {"the first one again, from its start", "wave", 0, 0.625f, -45, 0},
        {"half-way through a cross-fade, past another loop", "slide", 1.0f, 0.5f, 22.5f, 0.05f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A step with no name starts nothing and lets the running animation go on, which is how
        // the loop is carried past its end.
        if (step.play != nullptr && step.fade > 0) {
            state.FadeIn(step.play, step.fade);
        } else if (step.play != nullptr) {
            state.Play(step.play);
        }
        armature->AdvanceTime(step.advance);
        EXPECT_NEAR(arm.animationPose().rotation, step.rotation * kDeg, 1e-4f);
        EXPECT_NEAR(arm.animationPose().x, step.x, 1e-6f);
    }
}

}  // namespace
}  // namespace canopy
