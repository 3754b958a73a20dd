#pragma once
// Draws a sprite at its object's transform: tinted by `color`, mirrored about the pivot by flipX /
// flipY (the transform's scale is untouched, so children are not mirrored).
#include <cstdint>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/NotCopied.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        sprite_ = std::move(sprite);
        kept_->valid = false;
    }
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) {
        color_ = c;
        kept_->valid = false;
    }
    [[nodiscard]] bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) {
        flipX_ = flip;
        kept_->valid = false;
    }
    [[nodiscard]] bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) {
        flipY_ = flip;
        kept_->valid = false;
    }

    void Submit(SpriteBatch& batch) override;

private:
    // The vertices last staged, kept while the sprite, tint and flips stay (every setter drops them)
    // and the transform's world stamp is the one they were made at. A copy starts without: its
    // transform is another one.
    struct KeptQuad {
        SpriteVertex vertices[4] = {};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // their bounds
        std::uint64_t stamp = 0;
        bool valid = false;
    };

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    NotCopied<KeptQuad> kept_;
};

}  // namespace canopy
