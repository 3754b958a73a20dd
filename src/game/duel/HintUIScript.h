#pragma once
// The "xN" badge that celebrates a run of head shots: put under "Canvas" by the hero, it lands from
// four times its size in 0.6 s, shows "x" and the run on its child "Text", plays "newAnimation" once
// on the skeleton of its child "Armature" and removes itself when that animation completes.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace canopy {

struct EventObject;

class HintUIScript : public Behaviour {
public:
    static constexpr Vector3 kPosition{-80, 400, 0};
    static constexpr float kStartScale = 4.0f;
    static constexpr float kLandSeconds = 0.6f;
    static constexpr const char* kAnimation = "newAnimation";

    HintUIScript() = default;
    HintUIScript(const HintUIScript&) = default;

    void Init(float num);
    // The skeleton's "complete": the badge goes.
    void RemoveHint(const EventObject& event);

    // `num` in its shortest decimal form: whole numbers without a point (3 gives "3", 2.5 "2.5").
    [[nodiscard]] static std::string ShortestDecimal(float num);
};

}  // namespace canopy
