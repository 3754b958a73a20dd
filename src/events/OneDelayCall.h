#pragma once
// One pending call of FuctionDelayRun: a callback and the cool-down it waits for.
#include <functional>
#include <optional>

#include "events/CoolTime.h"

namespace canopy {

class OneDelayCall {
public:
    using Call = std::function<void()>;

    OneDelayCall(Call vcall, float delayTime) : DelayTime(CoolTime(delayTime)), call(std::move(vcall)) {}

    // Advances the wait by `deltaTime`; once it is over, runs the call and is removed. A delay of 0
    // or less runs on the first update. Nothing once removed.
    void Update(float deltaTime);
    // Runs the callback (if there is one) without touching the wait.
    void Invoke();

    bool IsRemoved = false;
    std::optional<CoolTime> DelayTime;  // dropped once the call has run
    Call call;                          // dropped once the call has run
};

}  // namespace canopy
