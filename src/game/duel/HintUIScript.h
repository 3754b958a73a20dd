#pragma once
// The "xN" badge that celebrates a run of head shots: put under "Canvas" by the hero, it lands from
// twice its size in 0.6 s, shows "x" and the run on its child "Text", plays "newAnimation" once on
// the skeleton of its child "Armature" and removes itself when that animation completes.
//
// It lands left of the middle, just under the top HUD (the level bar, the score box and the pause
// button): its whole box, burst included and at its largest, keeps clear of them on any screen,
// however tall or wide the canvas and wherever the safe area put the HUD.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace canopy {

struct EventObject;

class HintUIScript : public Behaviour {
public:
    // Where it lands without a canvas, canvas units from the centre; with one, x is kept.
    static constexpr Vector3 kPosition{-80, 400, 0};
    static constexpr float kStartScale = 2.0f;
    // Half the badge's drawn box at its own size, canvas units: the star's 80 and the burst's rays,
    // which reach 94 at their widest.
    static constexpr float kReach = 100;
    // Between its box at the largest and the bottom edge of the top HUD, canvas units.
    static constexpr float kHudGap = 16;
    static constexpr float kLandSeconds = 0.6f;
    static constexpr const char* kAnimation = "newAnimation";

    HintUIScript() = default;
    HintUIScript(const HintUIScript&) = default;

    void Init(float num);
    // The skeleton's "complete": the badge goes.
    void RemoveHint(const EventObject& event);

    // Where the badge lands, canvas units from the centre of the canvas.
    [[nodiscard]] static Vector3 LandingPlace();

    // `num` in its shortest decimal form: whole numbers without a point (3 gives "3", 2.5 "2.5").
    [[nodiscard]] static std::string ShortestDecimal(float num);
};

}  // namespace canopy
