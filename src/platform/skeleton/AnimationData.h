#pragma once
// One animation of an armature's data: its duration, its default play count and its timelines.
// Bone timelines hold changes on top of the setup pose (translation and rotation added, scale
// multiplied); slot timelines switch the shown display (a stepped index, -1 for none) and tint.
//
// `playTimes` is the one mutable part of loaded data: every armature built from the same data reads
// it, so a change made through one is seen by all (a player that turns an animation into a
// play-once relies on exactly that). 0 repeats endlessly, n plays n times.
#include <string>
#include <vector>

#include "platform/skeleton/Timeline.h"

namespace canopy {

// The timelines of one bone (by index into the armature's bones): translation in world units and
// scale factors on top of the setup pose.
struct BoneTimelines {
    int bone = 0;
    Timeline translate{2};
    Timeline rotate{1};  // radians, clockwise
    Timeline scale{2};
};

// The timelines of one slot (by index into the armature's slots): the display index shown and
// the tint (r, g, b, a from 0 to 1).
struct SlotTimelines {
    int slot = 0;
    Timeline display{1};
    Timeline color{4};
};

// A named event the animation raises as its time passes `time` ("frameEvent" listeners).
struct FrameEventData {
    float time = 0;  // seconds from the animation's start
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    int playTimes = 1;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
    std::vector<FrameEventData> events;  // by time
};

}  // namespace canopy
