#pragma once
// The skeleton display component: owns an armature on a scene object, advances it in the engine's
// animation step (its "complete" and "frameEvent" events are delivered there, after every armature
// has updated) and draws it with the object's transform on its sorting layer and order.
//
// The object gets one direct child per slot, named after the slot and in draw order, each carrying
// a SlotRenderer: the slot is drawn with that renderer's material, so each part can have its own
// material instance. An armature shown inside another's slot is drawn by its host, not here.
//
// Under a user-interface canvas the armature is drawn by the UI pass, in hierarchy order among the
// canvas's elements, with one authored pixel (0.01 skeleton units) to one canvas unit, so art made
// for the design screen shows at its size there; a RectMask2D above it clips its slots as it
// clips the canvas's images.
//
// Copying the object (Instantiate) gives the copy an armature of its own with the same displays,
// flip and offsets.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/Armature.h"

namespace canopy {

class SlotRenderer;
class Sprite;

class ArmatureComponent final : public Renderer {
public:
    ArmatureComponent() = default;
    ArmatureComponent(const ArmatureComponent& other);
    ~ArmatureComponent() override;

    // Takes `armature` (replacing any earlier one) and makes the slot children for it.
    void SetArmature(std::unique_ptr<Armature> armature);
    // nullptr before SetArmature.
    [[nodiscard]] Armature* armature() const { return armature_.get(); }
    // The armature's animation state; the armature must be set.
    [[nodiscard]] AnimationState& animation() const;

    [[nodiscard]] bool flipX() const { return armature_ && armature_->flipX(); }
    void SetFlipX(bool flip);
    // Multiplied into every slot's colour.
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Ends the armature; with `disposeDisplayObject` the whole object goes (at the end of the
    // frame), otherwise the slot children go and the component stays, empty.
    void Dispose(bool disposeDisplayObject = true);

    void Submit(SpriteBatch& batch) override;
    void SubmitToCanvas(SpriteBatch& batch, std::uint32_t group, int sortingLayer,
                        const std::optional<Rect>& clip) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The sprite of a drawn slot's display as of the slot's display stamp.
    struct SpriteCache {
        std::uint64_t displayStamp = 0;
        std::shared_ptr<Sprite> sprite;
    };
    // Where the quads go: the batch group and the layer and order they are sorted by.
    struct DrawPlace {
        std::uint32_t group;
        int layer;
        int order;
        std::optional<Rect> clip;  // under a mask in a canvas
    };
    void MakeSlotChildren();
    // False when there is nothing of this display's own to draw (no armature, or shown in a slot).
    bool PrepareDraw();
    void DrawArmature(SpriteBatch& batch, Armature& armature, const Affine2D& world,
                      const Material* inherited, const DrawPlace& place, std::size_t& cacheIndex, bool root);
    const Sprite* SpriteFor(const Slot& slot, const DisplayData& display, std::size_t cacheIndex);

    std::unique_ptr<Armature> armature_;
    Color color_ = Color::white();
    std::vector<const Material*> slotMaterials_;  // per slot of the root armature, refreshed per draw
    // The slot renderers on the children as of slotRenderersVersion_ (the hierarchy version, which
    // moves whenever a child or a component comes or goes); their materials are read every draw.
    std::vector<const SlotRenderer*> slotRenderers_;
    std::uint64_t slotRenderersVersion_ = 0;
    bool slotRenderersValid_ = false;
    std::vector<SpriteCache> sprites_;  // per drawn slot, in draw order
};

}  // namespace canopy
