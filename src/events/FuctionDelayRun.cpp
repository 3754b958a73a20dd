/*
 * Queues callbacks on a scene object and advances them by each frame's delta time. DelayCall finds
 * or adds the component and queues through AddDelayRun. Update runs and erases what is due, or
 * counts down to the component's own removal.
 */
#include "events/FuctionDelayRun.h"

#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace canopy {

FuctionDelayRun& FuctionDelayRun::DelayCall(GameObject& obj, float delayTime, OneDelayCall::Call vcall) {
    FuctionDelayRun* run = nullptr;
    for (FuctionDelayRun* c : obj.GetComponents<FuctionDelayRun>()) {
        if (!c->IsDestroyPending()) {
            run = c;
            break;
        }
    }
    if (run == nullptr) {
        run = &obj.AddComponent<FuctionDelayRun>();
    }
    run->AddDelayRun(std::move(vcall), delayTime);
    return *run;
}

void FuctionDelayRun::AddDelayRun(OneDelayCall::Call vcall, float delayTime) {
    delayCalls.push_back(std::make_unique<OneDelayCall>(std::move(vcall), delayTime));
}

void FuctionDelayRun::Update() {
    const float dt = Time::deltaTime;
    // With DestroyOnCallDone false an empty list falls through, which holds DestroyTime at 5
    // seconds.
    if (DestroyOnCallDone && delayCalls.empty()) {
        DestroyTime -= dt;
        if (DestroyTime <= 0) {
            Object::Destroy(this);
        }
        return;
    }
    DestroyTime = kBusyGraceTime;
    const Ref<FuctionDelayRun> self(this);
    // The size is read afresh on every step: calls appended by a running call are advanced too.
    for (std::size_t i = 0; i < delayCalls.size();) {
        OneDelayCall& entry = *delayCalls[i];
        entry.Update(dt);
        // Must come before entry is read again, because entry is freed along with the component.
        if (self == nullptr) {
            return;  // the call removed this component's object on the spot
        }
        if (entry.IsRemoved) {
            // Erasing shifts the next entry down to index i, so i stays.
            delayCalls.erase(delayCalls.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace canopy
