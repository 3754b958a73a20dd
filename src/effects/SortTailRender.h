#pragma once
// Puts the trail renderer on `TailObject` (its own object when unset) on the sorting layer
// `SortLayerName`, before its first frame. An unknown layer name is an error from the renderer.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class GameObject;

class SortTailRender final : public Behaviour {
public:
    SortTailRender() = default;
    SortTailRender(const SortTailRender&) = default;

    std::string SortLayerName;
    Ref<GameObject> TailObject;

protected:
    void Start() override;
};

}  // namespace canopy
