#pragma once
// Starts an animation of the skeleton display on the same object whenever the object becomes
// active, the way a designer ticks "play on enable" for an effect: the bow fire and arrow trails
// loop, the splash plays once and takes its object away when done.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class AutoPlayArmature : public Behaviour {
public:
    AutoPlayArmature() = default;
    AutoPlayArmature(const AutoPlayArmature& other)
        : Behaviour(other),
          animationName(other.animationName),
          playTimes(other.playTimes),
          destroyOnComplete(other.destroyOnComplete) {}

    std::string animationName = "newAnimation";
    // As the skeleton's play counts: -1 the data's default, 0 endless, n times.
    int playTimes = -1;
    // Destroy the object when the animation has played all its repetitions.
    bool destroyOnComplete = false;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnComplete(const EventObject& event);
    bool listening_ = false;
};

}  // namespace canopy
