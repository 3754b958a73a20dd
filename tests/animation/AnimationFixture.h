#pragma once
// An engine with a small actor in the shared skeleton factory: a body, a hand 2 units right and 3 up
// with a weapon slot, and animations for each kind of play; plus a one-slot flash effect and an
// empty placeholder. Fresh data for every test, so changed play counts do not leak between tests.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {

inline constexpr const char* kActorJson = R"({
  "name": "actor",
  "armatures": [{
    "name": "actor",
    "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 200, "y": 300}],
    "slots": [
      {"name": "body", "bone": "root", "displays": [{"name": "body"}]},
      {"name": "hand", "bone": "hand", "displays": [{"name": "fist", "x": 10}]},
      {"name": "weapon", "bone": "hand", "displays": [{"name": "sword", "x": 50}]}
    ],
    "animations": [
      {"name": "idle", "duration": 1.0, "playTimes": 0},
      {"name": "attack", "duration": 0.5, "playTimes": 1,
       "events": [{"time": 0.1, "name": "fireOn"}, {"time": 0.4, "name": "fireOff"}]},
      {"name": "wave", "duration": 0.5, "playTimes": 3},
      {"name": "spin", "duration": 0.5, "playTimes": 0}
    ]
  }]
})";

inline constexpr const char* kEffectJson = R"({
  "name": "flash",
  "armatures": [
    {"name": "flash", "bones": [{"name": "root"}],
     "slots": [{"name": "glow", "bone": "root", "displays": [{"name": "glow"}]}],
     "animations": [{"name": "play", "duration": 0.3, "playTimes": 1},
                    {"name": "loop", "duration": 0.3, "playTimes": 0}]},
    {"name": "kong", "bones": [{"name": "root"}], "slots": [],
     "animations": [{"name": "play", "duration": 0.3, "playTimes": 0}]}
  ]
})";

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SkeletonFactory& factory = SkeletonFactory::Shared();
        factory.Clear();
        factory.ParseSkeletonData(kActorJson);
        factory.ParseSkeletonData(kEffectJson);
    }
    void TearDown() override {
        EngineTest::TearDown();
        SkeletonFactory::Shared().Clear();
    }

    // A new object in the live scene showing the armature.
    static ArmatureComponent& Display(const char* armature = "actor", const char* data = "actor") {
        ArmatureComponent* display = SkeletonFactory::Shared().BuildArmatureComponent(armature, data);
        EXPECT_NE(display, nullptr) << armature;
        return *display;
    }
    static std::string Playing(const ArmatureComponent& display) {
        return display.armature()->animation().lastAnimationName();
    }
};

}  // namespace canopy::testing
