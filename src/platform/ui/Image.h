#pragma once
// A picture filling its rectangle: the sprite stretched to the rectangle (a plain rectangle in the
// image's colour when there is no sprite). As a Filled image with the Horizontal method it shows
// only the `fillAmount` (0..1) of its width, from the left (fillOrigin Left) or the right, cutting
// the sprite rather than squeezing it.
#include <cstdint>
#include <memory>

#include "platform/core/NotCopied.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Graphic.h"

namespace canopy {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal };
    enum class OriginHorizontal { Left, Right };

    Image() = default;
    Image(const Image&) = default;

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        sprite_ = std::move(sprite);
        kept_->valid = false;
    }
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    OriginHorizontal fillOrigin = OriginHorizontal::Left;

    void Populate(SpriteBatch& batch, std::uint32_t group) override;

private:
    // The quad last drawn, finished (cut to the clip, tinted), with what it was made from; an image
    // that neither changed nor moved hands it on as it is. SetSprite drops it (a new sprite may
    // take the old one's address); a copy starts without, its transform being another one.
    struct DrawnFrom {
        DrawnLook look;
        std::uint32_t fillAmount = 0;
        int type = 0;
        int fillOrigin = 0;
        bool operator==(const DrawnFrom&) const = default;
    };
    struct KeptQuad {
        DrawnFrom from;
        SpriteVertex vertices[4] = {};
        bool drawn = false;  // false: nothing of it was left inside the clip
        bool valid = false;
    };

    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1;
    NotCopied<KeptQuad> kept_;
};

}  // namespace canopy
