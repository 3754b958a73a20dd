#pragma once
// The renderer on each slot's child object of a skeleton display. It draws nothing by itself: the
// armature draws its slots together, in draw order, and draws each slot with the material of that
// slot's renderer, so code that gives one child its own material (a shader swap for all but one
// part) changes just that part.
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace canopy {

class ArmatureComponent;

class SlotRenderer final : public Renderer {
public:
    SlotRenderer() = default;
    SlotRenderer(const SlotRenderer&) = default;

    // The display this slot belongs to, and the slot's index in its armature.
    [[nodiscard]] const Ref<ArmatureComponent>& owner() const { return owner_; }
    [[nodiscard]] int slotIndex() const { return slotIndex_; }
    void Bind(ArmatureComponent& owner, int slotIndex);

    void Submit(SpriteBatch& batch) override { (void)batch; }

protected:
    void OnCloned(const CloneMap& map) override { owner_ = map.Remap(owner_); }

private:
    Ref<ArmatureComponent> owner_;
    int slotIndex_ = -1;
};

}  // namespace canopy
