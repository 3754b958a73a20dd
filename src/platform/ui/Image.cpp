/*
 * Draws a sprite or plain rectangle as one quad and keeps the finished vertices. Populate gathers
 * what the quad depends on, rebuilds it only when that differs from the last build, then submits
 * the kept vertices. The sprite is not part of the comparison, so a sprite change must go through
 * SetSprite, which drops the kept quad.
 */
#include "platform/ui/Image.h"

#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::Populate(SpriteBatch& batch, std::uint32_t group) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    if (type == Type::Filled && fillAmount_ <= 0) {
        return;
    }
    constexpr int layer = SortingLayer::GetLayerValueFromName("UI");
    static_assert(layer >= 0);
    const Texture2D* texture = sprite_ ? sprite_->texture().get() : nullptr;
    Rect r = rt->rect();
    DrawnFrom from;
    from.look = LookNow(r);
    from.fillAmount = Mathf::Bits(fillAmount_);
    from.type = static_cast<int>(type);
    from.fillOrigin = static_cast<int>(fillOrigin);
    if (!(kept_->valid && kept_->from == from)) {
        Vector2 uv0{0, 1};
        Vector2 uv1{1, 0};
        if (sprite_) {
            uv0 = sprite_->uvMin();
            uv1 = sprite_->uvMax();
        }
        if (type == Type::Filled) {
            const float f = fillAmount_;
            if (fillOrigin == OriginHorizontal::Left) {
                r.width *= f;
                uv1.x = uv0.x + (uv1.x - uv0.x) * f;
            } else {
                // Moves the left edge before the width shrinks, as the shift needs the full width.
                // With x -100, width 200 and fill 0.25, x becomes 50 and the width 50; texture
                // coordinates 0 to 1 become 0.75 to 1.
                r.x += r.width * (1 - f);
                r.width *= f;
                uv0.x = uv1.x - (uv1.x - uv0.x) * f;
            }
        }
        const Affine2D m = transform().localToWorldMatrix();
        QuadDraw q;
        q.texture = texture;
        PlaceCorners(q.corners, m, r.xMin(), r.yMin(), r.xMax(), r.yMax());
        q.uvMin = uv0;
        q.uvMax = uv1;
        q.color = drawColor();
        q.sortingLayer = layer;
        QuadDraw cut;
        // A quad wholly clipped away is remembered too, so it is not cut again until an input
        // changes.
        kept_->drawn = SpriteBatch::CutToClip(q, clipRect(), cut);
        if (kept_->drawn) {
            SpriteBatch::QuadVertices(cut, kept_->vertices);
        }
        kept_->from = from;
        kept_->valid = true;
    }
    if (kept_->drawn) {
        batch.SubmitQuad(texture, nullptr, layer, 0, kept_->vertices, group);
    }
}

}  // namespace canopy
