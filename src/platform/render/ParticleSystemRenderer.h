#pragma once
// Draws the particles of the ParticleSystem on the same object, oldest first, as square quads of
// the particle's current size and colour, rotated by its rotation. Without a sprite it uses a soft
// round dot.
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace canopy {

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // The soft dot used when no sprite is set.
    [[nodiscard]] static const std::shared_ptr<Sprite>& defaultSprite();

    void Submit(SpriteBatch& batch) override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace canopy
