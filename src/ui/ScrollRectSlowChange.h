#pragma once
// Glides the first scroll view on its object or below it to a horizontal position, 5 % of the
// remaining way per fixed step, and removes itself once within 0.008 of it (landing exactly).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollRect.h"

namespace canopy {

class ScrollRectSlowChange final : public Behaviour {
public:
    ScrollRectSlowChange() = default;
    ScrollRectSlowChange(const ScrollRectSlowChange&) = default;

    float targetToChange = 1;
    Ref<ScrollRect> rect;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace canopy
