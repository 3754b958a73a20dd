/*
 * Registers a builder that loads three trunk and three grass sprites into the tree's script, then
 * stacks trunk pieces under the root, centred on its origin.
 */
#include "content/TreeTemplates.h"

#include <string>

#include "content/ArtSprite.h"
#include "game/world/TreeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

void BuildTree(GameObject& root) {
    auto& script = root.AddComponent<TreeScript>();
    for (int i = 1; i <= 3; ++i) {
        script.TreeSpriteList.push_back(ArtSprite::Get("Image/world/trunk_" + std::to_string(i)));
        script.DecorateSpriteList.push_back(ArtSprite::Get("Image/world/grass_" + std::to_string(i)));
    }
    // Ten pieces of 6.4 put the bottom at -32. The added half piece below is there because
    // positions are piece centres, which run from -28.8 to 28.8.
    const float bottom = -TreeTemplates::kPieceHeight * TreeTemplates::kPieces / 2;
    for (int i = 0; i < TreeTemplates::kPieces; ++i) {
        GameObject& piece = Resources::TemplateScene().CreateGameObject("Trunk", &root.transform());
        piece.transform().SetLocalPosition(
            {0, bottom + TreeTemplates::kPieceHeight * (static_cast<float>(i) + 0.5f), 0});
        auto& sprite = piece.AddComponent<SpriteRenderer>();
        // Every piece starts with trunk_1; the list must already be filled, as front() needs an
        // element.
        sprite.SetSprite(script.TreeSpriteList.front());
        sprite.SetSortingOrder(TreeTemplates::kTrunkOrder);
    }
}

}  // namespace

void TreeTemplates::Register() {
    Resources::RegisterTemplate(std::string(kTree), BuildTree);
}

}  // namespace canopy
