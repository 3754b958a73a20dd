#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

void SpriteRenderer::Submit(SpriteBatch& batch) {
    if (!sprite_) {
        return;
    }
    // Most sprites hold still: their vertices are made again only when something about them moved.
    const Transform& t = transform();
    const std::uint64_t stamp = t.worldStamp();
    if (!kept_->valid || kept_->stamp != stamp) {
        SpriteBatch::SpriteQuad(*sprite_, t.localToWorldMatrix(), color_, flipX_, flipY_, kept_->vertices);
        const SpriteVertex* v = kept_->vertices;
        kept_->x0 = std::min(std::min(v[0].x, v[1].x), std::min(v[2].x, v[3].x));
        kept_->x1 = std::max(std::max(v[0].x, v[1].x), std::max(v[2].x, v[3].x));
        kept_->y0 = std::min(std::min(v[0].y, v[1].y), std::min(v[2].y, v[3].y));
        kept_->y1 = std::max(std::max(v[0].y, v[1].y), std::max(v[2].y, v[3].y));
        kept_->stamp = stamp;
        kept_->valid = true;
    }
    // Far from the camera (much of a level's scenery is), only its place in the draw order counts.
    if (batch.Outside(kept_->x0, kept_->y0, kept_->x1, kept_->y1)) {
        batch.SubmitOutside(sprite_->texture().get(), drawMaterial(), sortingLayerValue(), sortingOrder());
        return;
    }
    batch.SubmitQuad(sprite_->texture().get(), drawMaterial(), sortingLayerValue(), sortingOrder(),
                     kept_->vertices);
}

}  // namespace canopy
