/*
 * Stores which display and slot index a renderer stands for.
 */
#include "platform/skeleton/SlotRenderer.h"

#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

void SlotRenderer::Bind(ArmatureComponent& owner, int slotIndex) {
    owner_ = owner;
    slotIndex_ = slotIndex;
}

}  // namespace canopy
