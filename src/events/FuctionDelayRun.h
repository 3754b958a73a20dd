#pragma once
// Plain callbacks run after delays of frame time, any number of them waiting on one scene object.
//   FuctionDelayRun::DelayCall(obj, 1.0f, [] { ... });   // on obj's FuctionDelayRun, added if missing
// Calls run in the frame on which their accumulated scaled delta time reaches their delay, in the
// order they were added among those due together. A call added by a running call joins the same
// pass and is advanced in it. Time counts only while the component is enabled and its object active;
// pending calls are lost with their object.
//
// The component removes itself once nothing is pending: 3 s after it was added when it never got a
// call, 5 s after the frame on which its last call ran (DestroyOnCallDone false keeps it for good).
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "events/OneDelayCall.h"
#include "platform/core/Behaviour.h"

namespace canopy {

class GameObject;

class FuctionDelayRun : public Behaviour {
public:
    // Grace before removal of a component that has had no call yet, and the one restarted on every
    // frame on which calls are pending.
    static constexpr float kIdleGraceTime = 3.0f;
    static constexpr float kBusyGraceTime = 5.0f;

    FuctionDelayRun() = default;
    // A copy keeps the settings; pending calls belong to the original's object and stay there.
    FuctionDelayRun(const FuctionDelayRun& other)
        : Behaviour(other), DestroyOnCallDone(other.DestroyOnCallDone), DestroyTime(other.DestroyTime) {}

    // Adds `vcall` after `delayTime` seconds to the FuctionDelayRun on `obj`, adding the component
    // when the object has none (or only one already being removed, which would take the call with it).
    static FuctionDelayRun& DelayCall(GameObject& obj, float delayTime, OneDelayCall::Call vcall);
    void AddDelayRun(OneDelayCall::Call vcall, float delayTime);

    void Update() override;

    bool DestroyOnCallDone = true;
    float DestroyTime = kIdleGraceTime;  // seconds left before removal once nothing is pending
    // Pending calls in order of addition. Each lives on the heap so a call can add calls (growing
    // the list) while it runs.
    std::vector<std::unique_ptr<OneDelayCall>> delayCalls;
};

}  // namespace canopy
