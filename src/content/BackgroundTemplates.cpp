/*
 * Registers the background tile and the mist band, both single objects on the "Background" layer,
 * with the sprite fetched when the template is built.
 */
#include "content/BackgroundTemplates.h"

#include <string>

#include "content/ArtSprite.h"
#include "game/world/SmokeScript.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

void BackgroundTemplates::Register() {
    Resources::RegisterTemplate(std::string(kTile), [](GameObject& root) {
        auto& sprite = root.AddComponent<SpriteRenderer>();
        sprite.SetSprite(ArtSprite::Get("Image/world/bg/tile"));
        sprite.SetSortingLayerName("Background");
    });
    Resources::RegisterTemplate(std::string(kSmoke), [](GameObject& root) {
        root.AddComponent<SmokeScript>();
        auto& sprite = root.AddComponent<SpriteRenderer>();
        sprite.SetSprite(ArtSprite::Get("Image/world/bg/mist"));
        sprite.SetSortingLayerName("Background");
        // The tile sets no order of its own, so this is the value that keeps the mist in front
        // when both share the layer.
        sprite.SetSortingOrder(5);
    });
}

}  // namespace canopy
