#pragma once
// The base of everything drawn in the world: a sorting layer (by name, from the fixed list in
// SortingLayer.h), an order in layer, and Submit, which the render system calls once per frame for
// each enabled renderer on an active object (in hierarchy order) to hand its quads to the batcher.
//
// A new kind of renderer (the skeleton's, for one) derives from Renderer, overrides Submit and
// draws through SpriteBatch::SubmitSprite / SpriteBatch::Submit with sortingLayerValue() and
// sortingOrder(); see SpriteBatch.h for how quads of one renderer keep their own order.
//
// A renderer under a user-interface canvas is not drawn with the world: the UI pass calls
// SubmitToCanvas instead, in hierarchy order among the canvas's elements. Only renderers that
// override it (the skeleton's) show there.
//
// While enabled on an active object a renderer is on its render system's list (OnEnable puts it
// there, OnDisable and OnDestroy take it off); a subclass that overrides those steps calls these.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/SortingLayer.h"

namespace canopy {

class RenderSystem;
class SpriteBatch;

class Renderer : public Component {
public:
    [[nodiscard]] std::string_view sortingLayerName() const { return SortingLayer::NameOf(layer_); }
    // Throws std::invalid_argument for a name not in the list.
    void SetSortingLayerName(std::string_view name) { layer_ = SortingLayer::RequireLayer(name); }
    [[nodiscard]] int sortingLayerValue() const { return layer_; }
    [[nodiscard]] int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    // The material shared with other renderers (nullptr: the default sprite material).
    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This renderer's own material: made on first call as a copy of the shared one, so changing it
    // (a tint) touches this renderer only. Copies of the renderer start from the shared material.
    Material& material();

    virtual void Submit(SpriteBatch& batch) = 0;
    // Hands the quads to the UI batch in canvas space (the object's transform already maps canvas
    // units to screen pixels), all in `group` on `sortingLayer` so they keep their place between
    // the elements drawn before and after, cut to `clip` (the masks above it, in screen pixels) as
    // the elements are. Draws nothing unless overridden.
    virtual void SubmitToCanvas(SpriteBatch& batch, std::uint32_t group, int sortingLayer,
                                const std::optional<Rect>& clip) {
        (void)batch;
        (void)group;
        (void)sortingLayer;
        (void)clip;
    }

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    [[nodiscard]] const Material* drawMaterial() const { return sharedMaterial_.get(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RenderSystem* listedIn_ = nullptr;
    int layer_ = SortingLayer::kDefault;
    int order_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace canopy
