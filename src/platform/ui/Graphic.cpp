/*
 * Looks up a drawn element's RectTransform through a cache tied to its object tree, and hands
 * quads to the batch along with the element's current clip rectangle.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

RectTransform* Graphic::rectTransform() const {
    return rectTransform_.Get(gameObject(), [this] { return GetComponent<RectTransform>(); });
}

void Graphic::SubmitClipped(SpriteBatch& batch, const QuadDraw& quad, std::uint32_t group) const {
    batch.SubmitClipped(quad, clipRect_, group);
}

}  // namespace canopy
