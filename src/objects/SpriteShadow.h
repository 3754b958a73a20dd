#pragma once
// A drop shadow for a sprite object: CreateShadow copies the object, strips the copy of physics
// and of this component, and places it a little offset behind the original, black at
// `shadowAlpha` through its renderer's own material. The shadow is not moved afterwards. The
// component itself is a one-shot tool: it removes itself before its first frame, so callers that
// want a shadow call CreateShadow right after adding it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class SpriteShadow final : public Behaviour {
public:
    SpriteShadow() = default;
    SpriteShadow(const SpriteShadow&) = default;

    float offSetX = 0.2f;   // world units
    float offSetY = -0.2f;  // world units
    float offSetZ = 0.1f;   // behind the object
    float shadowAlpha = 0.7f;
    Ref<GameObject> shadow;

    void CreateShadow();

protected:
    void Start() override;
};

}  // namespace canopy
