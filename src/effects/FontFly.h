#pragma once
// Lifts a floating text: its world y rises by `speed` a frame until it has risen `flyLength` in all;
// then this component removes itself and the object stays where it is.
#include "platform/core/Behaviour.h"

namespace canopy {

class FontFly final : public Behaviour {
public:
    FontFly() = default;
    FontFly(const FontFly&) = default;

    float flyLength = 120;
    float speed = 5;

protected:
    void Update() override;
};

}  // namespace canopy
