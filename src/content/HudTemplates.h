#pragma once
// The heads-up display's pieces:
//
// "Prefab/UI/TextUI"          the floating "+N" (TextUIScript on a gold text)
// "Prefab/UI/HintUI"          the "xN" badge (HintUIScript; "Star" under the burst "Armature",
//                             the skeleton piece "HintUI" whose "newAnimation" times the badge,
//                             under "Text", which shows the run)
// "Prefab/UI/SuccessParticle" the level-won burst (SuccessAniScript; "bao" confetti, off at first)
//
// and the level bar, which is part of the scene rather than a template: BuildLevelBar makes it
// under a canvas and returns its TiaoUIScript with every field wired.
#include <string_view>

namespace canopy {

class TiaoUIScript;
class Transform;

class HudTemplates {
public:
    static constexpr std::string_view kTextUI = "Prefab/UI/TextUI";
    static constexpr std::string_view kHintUI = "Prefab/UI/HintUI";
    static constexpr std::string_view kSuccessParticle = "Prefab/UI/SuccessParticle";

    static void Register();
    // The bar centred `top` canvas units below the canvas's top edge.
    static TiaoUIScript& BuildLevelBar(Transform& canvas, float top = 120.0f);
};

}  // namespace canopy
