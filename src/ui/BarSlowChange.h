#pragma once
// Moves a fill bar to a new fill rate over a time proportional to the distance (MaxChangeTime for
// the whole bar), optionally after a pause of DelayRate times that time. Seconds of scaled time.
#include "events/CoolTime.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace canopy {

class BarSlowChange final : public Behaviour {
public:
    BarSlowChange() = default;
    BarSlowChange(const BarSlowChange&) = default;

    Ref<Image> BarIMG;  // unset: the image on the same object, taken before the first frame
    float MaxChangeTime = 2;
    CoolTime ChangeTime{1.2f};
    float _targetRate = 1;
    float _startRate = 1;
    float DelayRate = 0;
    CoolTime delayTimeCD{0.1f};

    [[nodiscard]] float targetRate() const { return _targetRate; }
    // Starts moving the bar from its current fill to `v`.
    void SetTargetRate(float v);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace canopy
