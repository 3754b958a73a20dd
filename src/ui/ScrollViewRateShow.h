#pragma once
// Exposes the horizontal position of the first scroll view on its object or below it as a number
// (0 at the left end, 1 at the right end), refreshed every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"

namespace canopy {

class ScrollViewRateShow final : public Behaviour {
public:
    ScrollViewRateShow() = default;
    ScrollViewRateShow(const ScrollViewRateShow&) = default;

    float MoveRate = 0;
    Ref<ScrollRect> scrollView;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace canopy
