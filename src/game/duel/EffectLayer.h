#pragma once
// What the hero and the enemy do to every effect copy they show: its particle renderers go on one
// sorting layer, on the copy itself, its children and their children (effects are at most two
// levels deep). An object at those levels without a particle renderer is passed over.
#include <string_view>

namespace canopy {

class GameObject;

class EffectLayer {
public:
    static void Apply(GameObject& effect, std::string_view layer);
};

}  // namespace canopy
