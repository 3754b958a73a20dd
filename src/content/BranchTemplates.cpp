/*
 * Registers one template per entry of kShapes, all made by the same builder, so a new branch shape
 * needs a table entry and no new code.
 */
#include "content/BranchTemplates.h"

#include <string>

#include "content/ArtSprite.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

// The art grows to the left of the trunk, so the distance is negated: 1.5 for Branch1 puts the
// marker at local x -1.5.
void BuildBranch(GameObject& root, const BranchTemplates::Shape& shape) {
    root.AddComponent<OneTreeSide>();
    Scene& scene = Resources::TemplateScene();
    // The marker's height is not read; it sits on the branch's surface for anyone looking.
    scene.CreateGameObject(OneTreeSide::kStandPointName, &root.transform())
        .transform()
        .SetLocalPosition({-shape.standDistance, 0, 0});
    auto& sprite = scene.CreateGameObject("Sprite", &root.transform()).AddComponent<SpriteRenderer>();
    sprite.SetSprite(ArtSprite::Get(shape.sprite));
    sprite.SetSortingOrder(BranchTemplates::kBranchOrder);
}

}  // namespace

void BranchTemplates::Register() {
    for (const Shape& shape : kShapes) {
        // Capturing by reference works because kShapes is static and outlives the stored builder;
        // a loop variable held by value would dangle here.
        Resources::RegisterTemplate(std::string(shape.path),
                                    [&shape](GameObject& root) { BuildBranch(root, shape); });
    }
}

}  // namespace canopy
