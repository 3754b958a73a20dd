#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/RectTransform.h"

namespace canopy {

RectTransform* Graphic::rectTransform() const {
    return rectTransform_.Get([this] { return GetComponent<RectTransform>(); });
}

void Graphic::SubmitClipped(SpriteBatch& batch, const QuadDraw& quad, std::uint32_t group) const {
    if (!clipRect_) {
        batch.Submit(quad, group);
        return;
    }
    const Rect& clip = *clipRect_;
    const Vector2* c = quad.corners;
    const bool axisAligned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    if (!axisAligned) {
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, c[i].x);
            x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y);
            y1 = std::max(y1, c[i].y);
        }
        if (x1 > clip.xMin() && x0 < clip.xMax() && y1 > clip.yMin() && y0 < clip.yMax()) {
            batch.Submit(quad, group);
        }
        return;
    }
    // Corner 0 carries uvMin and corner 2 uvMax; a mirrored quad has x1 < x0, so cut in the quad's
    // own parameter (0 at corner 0, 1 at corner 2) rather than in left/right terms.
    const float x0 = c[0].x, x1 = c[2].x, y0 = c[0].y, y1 = c[2].y;
    if (x0 == x1 || y0 == y1) {
        return;
    }
    auto cut = [](float a, float b, float lo, float hi, float& ta, float& tb) {
        const float l = std::max(std::min(a, b), lo);
        const float h = std::min(std::max(a, b), hi);
        if (l >= h) {
            return false;
        }
        const float na = a < b ? l : h;
        const float nb = a < b ? h : l;
        ta = (na - a) / (b - a);
        tb = (nb - a) / (b - a);
        return true;
    };
    float tx0 = 0, tx1 = 1, ty0 = 0, ty1 = 1;
    if (!cut(x0, x1, clip.xMin(), clip.xMax(), tx0, tx1) ||
        !cut(y0, y1, clip.yMin(), clip.yMax(), ty0, ty1)) {
        return;
    }
    QuadDraw q = quad;
    const float nx0 = x0 + (x1 - x0) * tx0, nx1 = x0 + (x1 - x0) * tx1;
    const float ny0 = y0 + (y1 - y0) * ty0, ny1 = y0 + (y1 - y0) * ty1;
    q.corners[0] = {nx0, ny0};
    q.corners[1] = {nx1, ny0};
    q.corners[2] = {nx1, ny1};
    q.corners[3] = {nx0, ny1};
    const Vector2 u0 = quad.uvMin, u1 = quad.uvMax;
    q.uvMin = {u0.x + (u1.x - u0.x) * tx0, u0.y + (u1.y - u0.y) * ty0};
    q.uvMax = {u0.x + (u1.x - u0.x) * tx1, u0.y + (u1.y - u0.y) * ty1};
    batch.Submit(q, group);
}

}  // namespace canopy
