/*
 * Gives drawn elements their shared helpers: the cached RectTransform lookup, submission cut to
 * the clip rectangle, and a snapshot of the inputs that shape their drawing.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

RectTransform* Graphic::rectTransform() const {
    // A null result is kept as well, until the object's tree changes.
    return rectTransform_.Get(gameObject(), [this] { return GetComponent<RectTransform>(); });
}

void Graphic::SubmitClipped(SpriteBatch& batch, const QuadDraw& quad, std::uint32_t group) const {
    batch.SubmitClipped(quad, clipRect_, group);
}

// Floats are stored as bits so that the snapshot compares exactly. The clipped flag tells no clip
// from a clip of all zeros, which would otherwise leave the same clip values.
Graphic::DrawnLook Graphic::LookNow(const Rect& rect) const {
    auto bits = [](float v) { return Mathf::Bits(v); };
    const Color c = drawColor();
    DrawnLook look;
    look.world = transform().worldStamp();
    look.rect[0] = bits(rect.x);
    look.rect[1] = bits(rect.y);
    look.rect[2] = bits(rect.width);
    look.rect[3] = bits(rect.height);
    look.color[0] = bits(c.r);
    look.color[1] = bits(c.g);
    look.color[2] = bits(c.b);
    look.color[3] = bits(c.a);
    if (clipRect_) {
        look.clipped = true;
        look.clip[0] = bits(clipRect_->x);
        look.clip[1] = bits(clipRect_->y);
        look.clip[2] = bits(clipRect_->width);
        look.clip[3] = bits(clipRect_->height);
    }
    return look;
}

}  // namespace canopy
