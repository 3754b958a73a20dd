#pragma once
// Calls one callback with an int after a delay of frame time, then removes itself. Each
// AddDelayCallBack adds a component of its own, so several can wait on one object (one per index).
// Time counts only while the component is enabled and its object active. Main thread only.
#include <functional>

#include "platform/core/Behaviour.h"

namespace canopy {

class GameObject;

class RunWithDelayWithIndex : public Behaviour {
public:
    using DelayCallback = std::function<void(int index)>;

    static RunWithDelayWithIndex& AddDelayCallBack(GameObject& obj, DelayCallback callback, float vDelayTime,
                                                   int vIndex);
    void SetDelayCallBack(DelayCallback callback, float vDelayTime, int vIndex);

    void Update() override;

    DelayCallback _callback;  // none set: the component only waits and removes itself
    float DelayTime = 0;      // seconds left
    int mIndex = 0;           // handed to the callback
};

}  // namespace canopy
