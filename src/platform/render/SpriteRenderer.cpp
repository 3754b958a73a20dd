/*
 * Hands the sprite to the batch as one loose, unclipped quad under the object's world matrix;
 * without a sprite it submits nothing.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

void SpriteRenderer::Submit(SpriteBatch& batch) {
    if (!sprite_) {
        return;
    }
    batch.SubmitSprite(*sprite_, transform().localToWorldMatrix(), color_, sortingLayerValue(),
                       sortingOrder(), flipX_, flipY_, SpriteBatch::kNoGroup, drawMaterial());
}

}  // namespace canopy
