#include "platform/render/SpriteRenderer.h"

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
    if (!kept_.valid || kept_.stamp != stamp) {
        SpriteBatch::SpriteQuad(*sprite_, t.localToWorldMatrix(), color_, flipX_, flipY_, kept_.vertices);
        kept_.stamp = stamp;
        kept_.valid = true;
    }
    batch.SubmitQuad(sprite_->texture().get(), drawMaterial(), sortingLayerValue(), sortingOrder(),
                     kept_.vertices);
}

}  // namespace canopy
