/*
 * Builds the arrow template with its script on the root and the picture and trigger box on
 * separate children, so the sprite can be turned without touching the box.
 */
#include "content/ArrowTemplates.h"

#include <string>

#include "content/ActorTemplates.h"
#include "content/ArtSprite.h"
#include "game/duel/ArrowScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

constexpr const char* kLayer = "Character";
// On the layer shared with the actors, 20 lies above the figures (10), the bow fire (12) and the
// trails (19).
constexpr int kArrowOrder = 20;

GameObject& Child(GameObject& parent, std::string name) {
    return Resources::TemplateScene().CreateGameObject(std::move(name), &parent.transform());
}

void BuildArrow(GameObject& root) {
    auto& script = root.AddComponent<ArrowScript>();
    script.Gravity = ArrowTemplates::kGravity;
    // The trails are loaded while the arrow is being built, so ActorTemplates::Register must have
    // run by then.
    for (std::string_view path : ActorTemplates::kTrailFire) {
        script.FirePrefabList.emplace_back(Resources::Load(path));
    }

    auto& sprite = Child(root, "Arrow").AddComponent<SpriteRenderer>();
    sprite.SetSprite(ArtSprite::Get("Image/duel/arrow"));
    sprite.SetSortingLayerName(kLayer);
    sprite.SetSortingOrder(kArrowOrder);

    GameObject& hit = Child(root, "Collider");
    auto& body = hit.AddComponent<Rigidbody2D>();
    // Kinematic keeps physics gravity off the body; the arrow's pull is the value given to the
    // script above.
    body.SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = hit.AddComponent<BoxCollider2D>();
    box.SetSize({ArrowTemplates::kHitLength, ArrowTemplates::kHitThickness});
    box.SetIsTrigger(true);
}

}  // namespace

void ArrowTemplates::Register() {
    Resources::RegisterTemplate(std::string(kArrow), BuildArrow);
}

}  // namespace canopy
