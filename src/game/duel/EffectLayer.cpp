/*
 * Walks an effect's object tree with two nested loops, not recursion, passing each object to one
 * null-checking helper.
 */
#include "game/duel/EffectLayer.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystemRenderer.h"

namespace canopy {

namespace {

void SetLayer(const GameObject& o, std::string_view layer) {
    if (auto* renderer = o.GetComponent<ParticleSystemRenderer>()) {
        renderer->SetSortingLayerName(layer);
    }
}

}  // namespace

void EffectLayer::Apply(GameObject& effect, std::string_view layer) {
    SetLayer(effect, layer);
    for (const auto& child : effect.children()) {
        SetLayer(*child, layer);
        // The walk ends here: a renderer nested any deeper keeps the sorting layer it already had.
        for (const auto& grandchild : child->children()) {
            SetLayer(*grandchild, layer);
        }
    }
}

}  // namespace canopy
