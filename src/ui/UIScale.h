#pragma once
// Before its first frame, makes the canvas scaler on its object follow the screen's height on
// screens at least as wide as 16:9 and its width on every narrower one (all portrait phones).
#include "platform/core/Behaviour.h"

namespace canopy {

class UIScale final : public Behaviour {
public:
    UIScale() = default;
    UIScale(const UIScale&) = default;

protected:
    void Start() override;
};

}  // namespace canopy
