#pragma once
// A start point and a unit direction given by two marker objects, in design pixels, worked out on
// first request and kept. Ask GetStartPos before GetDir: the direction is measured from the kept
// start point (from the origin while there is none yet).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace canopy {

class GameObject;

class DirSettingCompent final : public Behaviour {
public:
    DirSettingCompent() = default;
    DirSettingCompent(const DirSettingCompent&) = default;

    Ref<GameObject> StartPosObject;
    Ref<GameObject> DirPosObject;
    Vector2 posStart;
    Vector2 direction;

    // The kept start point, or the design-pixel position of StartPosObject, kept from then on.
    // Throws std::logic_error when it has to be measured and the marker is none.
    Vector2 GetStartPos();
    // The kept direction, or the unit vector from the kept start point to DirPosObject.
    Vector2 GetDir();
};

}  // namespace canopy
