/*
 * Registers a builder that hangs a row of equal-looking dot sprites, all sharing one image, under
 * a root carrying the preview's script. The script receives the halved gravity here.
 */
#include "content/LineTemplates.h"

#include <string>

#include "content/ArtSprite.h"
#include "game/duel/LineScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

void BuildLine(GameObject& root) {
    auto& script = root.AddComponent<LineScript>();
    script.Gravity = LineTemplates::kGravity;
    const auto dot = ArtSprite::Get("Image/duel/dot");
    for (int i = 0; i < LineTemplates::kDots; ++i) {
        GameObject& d =
            Resources::TemplateScene().CreateGameObject("Dot" + std::to_string(i), &root.transform());
        // Dots shrink along the arc so the eye reads its direction.
        const float scale =
            1.0f - 0.4f * static_cast<float>(i) / static_cast<float>(LineTemplates::kDots - 1);
        // With 16 dots the scale falls evenly from 1 at dot 0 to 0.6 at dot 15. The divisor is
        // kDots - 1, so kDots must be at least 2.
        d.transform().SetLocalScale({scale, scale, 1});
        auto& sprite = d.AddComponent<SpriteRenderer>();
        sprite.SetSprite(dot);
        sprite.SetSortingLayerName("Character");
        sprite.SetSortingOrder(15);
    }
}

}  // namespace

void LineTemplates::Register() {
    Resources::RegisterTemplate(std::string(kLine), BuildLine);
}

}  // namespace canopy
