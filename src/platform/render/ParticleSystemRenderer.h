#pragma once
// Draws the particles of the ParticleSystem on the same object, oldest first, as square quads of
// the particle's current size and colour, rotated by its rotation. Without a sprite it uses a soft
// round dot.
#include <cstdint>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace canopy {

class ParticleSystem;

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() = default;
    // A copy finds the system on its own object.
    ParticleSystemRenderer(const ParticleSystemRenderer& other) : Renderer(other), sprite_(other.sprite_) {}

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // The soft dot used when no sprite is set.
    [[nodiscard]] static const std::shared_ptr<Sprite>& defaultSprite();

    void Submit(SpriteBatch& batch) override;

private:
    std::shared_ptr<Sprite> sprite_;
    // The system on this object as of systemVersion_ (the hierarchy version, which moves whenever a
    // component comes or goes), so a frame does not cast through the object's components.
    const ParticleSystem* system_ = nullptr;
    std::uint64_t systemVersion_ = 0;
    bool systemFound_ = false;
};

}  // namespace canopy
