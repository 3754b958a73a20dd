#pragma once
// One step of an idle sequence (DragonAniPlayer): wait `waitTime` seconds once it is the current
// step, then on each frame start `aniName` once with chance `playRate` (0..1).
#include <string>

namespace canopy {

class AniPlayeCell {
public:
    float waitTime = 0;  // seconds
    std::string aniName;
    float playRate = 1;

    // Seconds still to wait.
    [[nodiscard]] float waitTimeLeft() const { return _waitTimeLeft; }
    void SetWaitTimeLeft(float value) { _waitTimeLeft = value; }
    void ResetWaitTimeLeft() { _waitTimeLeft = waitTime; }

private:
    float _waitTimeLeft = 0;
};

}  // namespace canopy
