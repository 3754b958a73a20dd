#pragma once
// What an armature's listeners receive: the event type ("complete" when an animation has played all
// its repetitions, "frameEvent" when a playing animation passes a frame event), the frame event's
// name as authored, the animation it came from and the armature.
#include <string>

namespace canopy {

class Armature;

struct EventObject {
    static constexpr const char* kComplete = "complete";
    static constexpr const char* kFrameEvent = "frameEvent";

    std::string type;
    std::string name;  // frame events: the event's name; empty for "complete"
    std::string animationName;
    Armature* armature = nullptr;
};

}  // namespace canopy
