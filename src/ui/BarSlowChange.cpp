/*
 * Drives an image's fill from two timers: SetTargetRate sets their lengths from the distance to
 * go, and Update advances them, the pause first and then the move.
 */
#include "ui/BarSlowChange.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace canopy {

// From fill 0.25 to 0.75 with MaxChangeTime 2 the move is given 1 second; a DelayRate of 0.5 puts
// 0.5 seconds before it. Without an image only the target is recorded.
void BarSlowChange::SetTargetRate(float v) {
    _targetRate = v;
    Image* bar = BarIMG.get();
    if (bar == nullptr) {
        return;
    }
    const float d = std::fabs(bar->fillAmount() - v);
    if (DelayRate > 0) {
        delayTimeCD.ResetCoolTime(DelayRate * d * MaxChangeTime, 0);
    }
    ChangeTime.ResetCoolTime(d * MaxChangeTime, 0);
    _startRate = bar->fillAmount();
}

void BarSlowChange::Start() {
    if (BarIMG == nullptr) {
        BarIMG = GetComponent<Image>();
    }
}

void BarSlowChange::Update() {
    Image* bar = BarIMG.get();
    if (bar == nullptr) {
        // With no image to drive, the component turns itself off.
        SetEnabled(false);
        return;
    }
    if (DelayRate > 0) {
        delayTimeCD.Update(Time::deltaTime);
        if (!delayTimeCD.IsColdDown()) {
            return;
        }
    }
    if (bar->fillAmount() == _targetRate) {
        return;
    }
    ChangeTime.Update(Time::deltaTime);
    if (ChangeTime.IsColdDown()) {
        bar->SetFillAmount(_targetRate);
    } else {
        bar->SetFillAmount(_startRate +
                           (_targetRate - _startRate) * (ChangeTime.GetLeftTime() / ChangeTime.GetMaxTime()));
    }
}

}  // namespace canopy
