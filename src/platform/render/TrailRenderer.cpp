#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

void TrailRenderer::Submit(SpriteBatch& batch) {
    const double now = Time::timeAsDouble;
    const Vector3 head3 = transform().position();
    const Vector2 head{head3.x, head3.y};
    // A point is added once the object has moved far enough from the last one added, so a trail
    // behind an object at rest fades away instead of renewing itself.
    if (emitting && (!lastAdded_ || Vector2::Distance(*lastAdded_, head) >= minVertexDistance)) {
        points_.push_back({head, now});
        lastAdded_ = head;
    }
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > time; }),
        points_.end());
    // The ribbon runs from the object itself through the kept points.
    std::vector<Point> line(points_.rbegin(), points_.rend());
    if (emitting && (line.empty() || line.front().position != head)) {
        line.insert(line.begin(), {head, now});
    }
    if (line.size() < 2) {
        return;
    }
    const auto ageOf = [&](const Point& p) {
        return time > 0 ? Mathf::Clamp01(static_cast<float>((now - p.born) / time)) : 1.0f;
    };
    const auto sideAt = [&](std::size_t i) {
        const Vector2 a = line[i == 0 ? 0 : i - 1].position;
        const Vector2 b = line[i + 1 < line.size() ? i + 1 : i].position;
        const Vector2 d = (b - a).normalized();
        const float w = Mathf::LerpUnclamped(startWidth, endWidth, ageOf(line[i])) * 0.5f;
        return Vector2{-d.y * w, d.x * w};
    };
    const std::uint32_t group = batch.BeginGroup();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 s0 = sideAt(i);
        const Vector2 s1 = sideAt(i + 1);
        QuadDraw q;
        q.material = drawMaterial();
        q.corners[0] = line[i].position - s0;
        q.corners[1] = line[i + 1].position - s1;
        q.corners[2] = line[i + 1].position + s1;
        q.corners[3] = line[i].position + s0;
        // One colour per segment, taken at its middle.
        q.color = colorGradient.Evaluate((ageOf(line[i]) + ageOf(line[i + 1])) * 0.5f);
        q.sortingLayer = sortingLayerValue();
        q.sortingOrder = sortingOrder();
        batch.Submit(q, group);
    }
}

}  // namespace canopy
