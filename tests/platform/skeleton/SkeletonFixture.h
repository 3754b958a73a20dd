#pragma once
// A small rig for the runtime tests: root -> arm (100 px right) -> hand (50 px further), a body
// slot with two looks, a hand slot, and animations for each kind of play.
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonFactory.h"

namespace canopy::testing {

inline constexpr const char* kRigJson = R"({
  "name": "rig",
  "armatures": [{
    "name": "rig",
    "bones": [
      {"name": "root"},
      {"name": "arm", "parent": "root", "x": 100, "y": 0, "length": 50},
      {"name": "hand", "parent": "arm", "x": 50, "y": 0}
    ],
    "slots": [
      {"name": "body", "bone": "root", "display": 0,
       "displays": [{"name": "body_1", "y": 20}, {"name": "body_2", "y": 20}]},
      {"name": "hand", "bone": "hand", "displays": [{"name": "fist", "x": 10}]}
    ],
    "animations": [
      {"name": "swing", "duration": 1.0, "playTimes": 0,
       "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
       "events": [{"time": 0.75, "name": "b"}, {"time": 0.25, "name": "a"}]},
      {"name": "once", "duration": 0.5,
       "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.42, 0, 0.58, 1]},
                                       {"time": 0.5, "x": 100, "y": 0}]}}},
      {"name": "thrice", "duration": 0.2, "playTimes": 3},
      {"name": "hold", "duration": 1.0, "playTimes": 0,
       "bones": {"arm": {"rotate": [{"time": 0, "value": 30}]}},
       "slots": {"body": {"display": [{"time": 0, "value": 1}],
                          "color": [{"time": 0, "color": [1, 0, 0, 1]}]}}},
      {"name": "other", "duration": 1.0, "playTimes": 0,
       "bones": {"arm": {"rotate": [{"time": 0, "value": -30}]}}}
    ]
  }]
})";

// Where the rig's looks sit in a 64 x 32 atlas, for the tests that draw it.
inline constexpr const char* kRigAtlas = R"({"width": 64, "height": 32, "sprites": {
    "body_1": {"x": 0, "y": 0, "w": 20, "h": 20}, "body_2": {"x": 20, "y": 0, "w": 20, "h": 20},
    "fist": {"x": 40, "y": 0, "w": 10, "h": 10}}})";

// The same slot names with other looks, to dress the rig from.
inline constexpr const char* kDressJson = R"({
  "name": "dress",
  "armatures": [{
    "name": "dress",
    "bones": [{"name": "root"}],
    "slots": [{"name": "body", "bone": "root",
               "displays": [{"name": "body_red", "x": 5, "atlas": "dress_tex"}, {"name": "body_blue"}]}]
  }]
})";

// A factory holding the rig (and the dress data), fresh for each test.
struct RigFactory {
    SkeletonFactory factory;
    RigFactory() {
        factory.ParseSkeletonData(kRigJson);
        factory.ParseSkeletonData(kDressJson);
    }
    std::unique_ptr<Armature> Build() { return factory.BuildArmature("rig", "rig"); }
};

}  // namespace canopy::testing
