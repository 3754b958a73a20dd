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
    const Color c = drawColor();
    const std::optional<Rect>& clip = clipRect();
    auto bits = [](float v) { return Mathf::Bits(v); };
    DrawnFrom from;
    from.world = transform().worldStamp();
    from.rect[0] = bits(r.x);
    from.rect[1] = bits(r.y);
    from.rect[2] = bits(r.width);
    from.rect[3] = bits(r.height);
    from.color[0] = bits(c.r);
    from.color[1] = bits(c.g);
    from.color[2] = bits(c.b);
    from.color[3] = bits(c.a);
    if (clip) {
        from.clipped = true;
        from.clip[0] = bits(clip->x);
        from.clip[1] = bits(clip->y);
        from.clip[2] = bits(clip->width);
        from.clip[3] = bits(clip->height);
    }
    from.fillAmount = bits(fillAmount_);
    from.type = static_cast<int>(type);
    from.fillOrigin = static_cast<int>(fillOrigin);
    if (!(kept_.valid && kept_.from == from)) {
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
        q.color = c;
        q.sortingLayer = layer;
        QuadDraw cut;
        kept_.drawn = SpriteBatch::CutToClip(q, clip, cut);
        if (kept_.drawn) {
            SpriteBatch::QuadVertices(cut, kept_.vertices);
        }
        kept_.from = from;
        kept_.valid = true;
    }
    if (kept_.drawn) {
        batch.SubmitQuad(texture, nullptr, layer, 0, kept_.vertices, group);
    }
}

}  // namespace canopy
