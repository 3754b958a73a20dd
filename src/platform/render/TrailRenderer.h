#pragma once
// A ribbon behind a moving object: each frame the object's world position is added (when it moved
// at least `minVertexDistance`), points older than `time` seconds drop off, and the ribbon between
// the points is drawn with a width from `startWidth` (the head, the object) to `endWidth` (the
// oldest point) and colours from `colorGradient` (0 at the head, 1 at the tail).
#include <optional>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace canopy {

class TrailRenderer final : public Renderer {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;

    float time = 0.5f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.05f;
    bool emitting = true;
    Gradient colorGradient;

    void Clear() {
        points_.clear();
        lastAdded_.reset();
    }
    [[nodiscard]] int positionCount() const { return static_cast<int>(points_.size()); }

    void Submit(SpriteBatch& batch) override;

protected:
    void OnDisable() override {
        Renderer::OnDisable();
        Clear();
    }

private:
    struct Point {
        Vector2 position;
        double born;
    };
    std::vector<Point> points_;
    std::optional<Vector2> lastAdded_;
};

}  // namespace canopy
