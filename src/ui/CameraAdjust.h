#pragma once
// Before its first frame, widens the field of view of the camera on its object for screens taller
// than 1920 x 1080's proportions (every portrait screen), once: a later change of screen size is
// not followed.
#include "platform/core/Behaviour.h"

namespace canopy {

class CameraAdjust final : public Behaviour {
public:
    CameraAdjust() = default;
    CameraAdjust(const CameraAdjust&) = default;

protected:
    void Start() override;
};

}  // namespace canopy
