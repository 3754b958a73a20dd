#pragma once
// The particle effects the hero and the enemy show, gathered in one effect group: the template
// "Prefab/Effect/EffectGroup" is an inactive root whose direct children are the effects, each
// named as the scripts ask for it. A copy of a child plays at once, runs out and removes itself.
//
//   blood   HIT2 and PenXue on the hero; Bigbaoxue, XIAObaoxue, liuxue, DAbaoxue, DAbaoxuex
//   fire    baotouhuo1, baotouhuo2, baotouhuo3, growing with the run of head shots
//   flash   HIT1 on the enemy (HIT2 carries its own)
//   dust    chuchangxiao and chuchangda, under an arriving monster and boss
//
// Every object of an effect carries a particle system (the scripts put each of them on the
// "Effect" sorting layer), at most two levels deep.
#include <array>
#include <string_view>

namespace canopy {

class EffectTemplates {
public:
    static constexpr std::string_view kEffectGroup = "Prefab/Effect/EffectGroup";
    static constexpr std::array<std::string_view, 2> kHeroEffects = {"HIT2", "PenXue"};
    static constexpr std::array<std::string_view, 11> kEnemyEffects = {
        "chuchangxiao", "chuchangda", "HIT1",   "Bigbaoxue", "baotouhuo1", "baotouhuo2",
        "baotouhuo3",   "XIAObaoxue", "liuxue", "DAbaoxue",  "DAbaoxuex"};

    static void Register();
};

}  // namespace canopy
