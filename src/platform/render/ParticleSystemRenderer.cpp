/*
 * Turns the live particles of the system on the same object into quads in the sprite batch. Submit
 * finds the system, reads the sprite, material and sorting values once, then places one quad per
 * particle from the size, colour and position the system works out. A fallback dot texture is
 * built in code the first time it is needed and shared from then on.
 */
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

const std::shared_ptr<Sprite>& ParticleSystemRenderer::defaultSprite() {
    static const std::shared_ptr<Sprite> dot = [] {
        constexpr int kSize = 32;
        auto texture = std::make_shared<Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Measured at pixel centres, so the dot is symmetric: column 0 gives -0.96875 and
                // column 31 gives 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                // Distance from the centre, 1 at the edge: alpha is 1 up to 0.65, 0.5 at 0.825 and
                // 0 from 1 outwards.
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid core, soft rim.
                const float alpha = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
                texture->SetPixel(x, y, {1, 1, 1, alpha});
            }
        }
        texture->name = "particle-dot";
        // One pixel = 1/32 unit, so a sprite of size 1 is one world unit across.
        return Sprite::Create(texture, Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, kSize);
    }();
    return dot;
}

void ParticleSystemRenderer::Submit(SpriteBatch& batch) {
    // systemFound_ records that a search was made, not that it succeeded, so an object without a
    // system is not searched again until the hierarchy changes.
    if (!systemFound_ || systemVersion_ != GameObject::hierarchyVersion()) {
        system_ = GetComponent<ParticleSystem>();
        systemVersion_ = GameObject::hierarchyVersion();
        systemFound_ = true;
    }
    const ParticleSystem* system = system_;
    if (system == nullptr || system->particleCount() == 0) {
        return;
    }
    const Sprite& sprite = sprite_ ? *sprite_ : *defaultSprite();
    const Vector2 native = sprite.worldSize();
    // Dividing by the longer side makes a particle's size the length of that side: a 2 by 1 sprite
    // at size 0.5 gets scale 0.25 and keeps its proportions.
    const float nativeSize = std::max(native.x, native.y);
    const SpriteBatch::SpriteOutline outline = SpriteBatch::OutlineOf(sprite);
    const Texture2D* texture = sprite.texture().get();
    const Material* material = drawMaterial();
    const int layer = sortingLayerValue();
    const int order = sortingOrder();
    const std::uint32_t group = batch.BeginGroup();
    for (const auto& p : system->particles()) {
        const float scale = system->CurrentSize(p) / nativeSize;
        const Vector2 at = system->WorldPosition(p);
        // The particle's rotation and its size as one map, entry for entry as Affine2D::TRS builds it.
        const Affine2D m{p.rotationCos * scale,
                         p.rotationSin * scale,
                         -p.rotationSin * scale,
                         p.rotationCos * scale,
                         at.x,
                         at.y,
                         0};
        Vector2 corners[4];
        PlaceCorners(corners, m, outline.x0, outline.y0, outline.x1, outline.y1);
        batch.SubmitCorners(texture, material, system->CurrentColor(p), layer, order, corners, outline.uvMin,
                            outline.uvMax, group);
    }
}

}  // namespace canopy
