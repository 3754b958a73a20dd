/*
 * Connects an armature to the scene: it keeps one child object per slot, registers with the
 * skeleton system while enabled and submits the slots' sprites to a batch. Both submit paths first
 * run PrepareDraw, which gathers the materials from the slot children, then walk the slots in
 * DrawArmature, recursing where a slot hosts another armature. They differ in the matrix, sorting
 * and clip they pass down. The sprite cache is keyed by position in that walk, so the walk's order
 * and counting must stay the same for all draws.
 */
#include "platform/skeleton/ArmatureComponent.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/skeleton/SkeletonSystem.h"
#include "platform/skeleton/SlotRenderer.h"

namespace canopy {

// The sprite and slot renderer caches are left empty, so the copy holds no pointers to the
// original's children and gathers its own at its first draw.
ArmatureComponent::ArmatureComponent(const ArmatureComponent& other)
    : Renderer(other),
      armature_(other.armature_ ? other.armature_->Clone() : nullptr),
      color_(other.color_) {}

ArmatureComponent::~ArmatureComponent() = default;

void ArmatureComponent::SetArmature(std::unique_ptr<Armature> armature) {
    armature_ = std::move(armature);
    // Entries are matched by position and stamp alone, so one left from the earlier armature could
    // pass for a sprite of the new one.
    sprites_.clear();
    MakeSlotChildren();
}

AnimationState& ArmatureComponent::animation() const {
    if (!armature_) {
        throw std::logic_error("skeleton display on \"" + gameObject().name + "\" has no armature");
    }
    return armature_->animation();
}

void ArmatureComponent::SetFlipX(bool flip) {
    if (armature_) {
        armature_->SetFlipX(flip);
    }
}

void ArmatureComponent::MakeSlotChildren() {
    // Old slot children go at once: the new armature's children take their names.
    std::vector<GameObject*> old;
    // Collected first, because destroying a child at once while walking the child list would
    // change the list underfoot.
    for (const auto& child : gameObject().children()) {
        if (child->GetComponent<SlotRenderer>() != nullptr) {
            old.push_back(child.get());
        }
    }
    for (GameObject* o : old) {
        Object::DestroyImmediate(o);
    }
    if (!armature_) {
        return;
    }
    const auto& slots = armature_->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        GameObject& child = GameObject::Create(slots[i]->name(), &transform());
        auto& r = child.AddComponent<SlotRenderer>();
        // The index ties the child to its slot; PrepareDraw uses it to file the child's material.
        r.Bind(*this, static_cast<int>(i));
    }
}

void ArmatureComponent::Dispose(bool disposeDisplayObject) {
    if (armature_) {
        armature_->Dispose();
    }
    if (disposeDisplayObject) {
        Object::Destroy(gameObject());
        return;
    }
    for (const auto& child : gameObject().children()) {
        if (child->GetComponent<SlotRenderer>() != nullptr) {
            Object::Destroy(*child);
        }
    }
}

void ArmatureComponent::OnEnable() {
    Renderer::OnEnable();
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<SkeletonSystem>().Add(*this);
    }
}

void ArmatureComponent::OnDisable() {
    Renderer::OnDisable();
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (auto* system = engine->FindSystem<SkeletonSystem>()) {
            system->Remove(*this);
        }
    }
}

void ArmatureComponent::OnDestroy() {
    OnDisable();
}

const Sprite* ArmatureComponent::SpriteFor(const Slot& slot, const DisplayData& display,
                                           std::size_t cacheIndex) {
    if (cacheIndex >= sprites_.size()) {
        sprites_.resize(cacheIndex + 1);
    }
    SpriteCache& c = sprites_[cacheIndex];
    // A sprite missing from the factory is asked for again each draw: its atlas may come later.
    if (!c.sprite || c.displayStamp != slot.displayStamp()) {
        // The stamp is stored even when the lookup fails; the empty sprite alone is enough to
        // cause another try.
        c.displayStamp = slot.displayStamp();
        c.sprite = SkeletonFactory::Shared().GetSprite(display.atlasName, display.path);
    }
    return c.sprite.get();
}

void ArmatureComponent::DrawArmature(SpriteBatch& batch, Armature& armature, const Affine2D& world,
                                     const Material* inherited, const DrawPlace& place,
                                     std::size_t& cacheIndex, bool root) {
    armature.UpdatePose();
    const auto& slots = armature.slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = *slots[i];
        // Only the root's slots have renderers of their own. A nested armature draws wholly with
        // the material of the slot that hosts it.
        const Material* material = root && i < slotMaterials_.size() ? slotMaterials_[i] : inherited;
        if (Armature* child = slot.childArmature()) {
            DrawArmature(batch, *child, world * slot.globalTransformMatrix(), material, place, cacheIndex,
                         false);
            continue;
        }
        const DisplayData* display = slot.display();
        if (display == nullptr || display->type != DisplayType::Image) {
            continue;
        }
        // The index advances even when the sprite turns out missing, so later slots keep their
        // entries. It is shared through the recursion: an image, a child armature with two images
        // and another image use entries 0, 1, 2 and 3.
        const Sprite* sprite = SpriteFor(slot, *display, cacheIndex++);
        if (sprite == nullptr) {
            continue;
        }
        batch.SubmitSprite(*sprite, world * slot.globalTransformMatrix(), slot.color() * color_, place.layer,
                           place.order, false, false, place.group, material, place.clip);
    }
}

bool ArmatureComponent::PrepareDraw() {
    if (!armature_ || armature_->disposed() || armature_->parentSlot() != nullptr) {
        return false;
    }
    // The child list is searched again only after the hierarchy has changed, since the search
    // looks up a component on every child.
    if (!slotRenderersValid_ || slotRenderersVersion_ != GameObject::hierarchyVersion()) {
        slotRenderers_.clear();
        for (const auto& child : gameObject().children()) {
            if (const auto* r = child->GetComponent<SlotRenderer>()) {
                slotRenderers_.push_back(r);
            }
        }
        slotRenderersVersion_ = GameObject::hierarchyVersion();
        slotRenderersValid_ = true;
    }
    // Slots that no renderer claims keep a null material, and resetting the list drops pointers
    // from the previous draw.
    slotMaterials_.assign(armature_->slots().size(), nullptr);
    for (const SlotRenderer* r : slotRenderers_) {
        // An index outside the present armature is skipped: with 5 slots, only 0 to 4 are filed.
        if (r->slotIndex() >= 0 && r->slotIndex() < static_cast<int>(slotMaterials_.size())) {
            slotMaterials_[static_cast<std::size_t>(r->slotIndex())] = r->sharedMaterial().get();
        }
    }
    return true;
}

void ArmatureComponent::Submit(SpriteBatch& batch) {
    if (!PrepareDraw()) {
        return;
    }
    // The group is opened only after PrepareDraw succeeds, so an armature shown in another's slot
    // does not start one.
    const DrawPlace place{batch.BeginGroup(), sortingLayerValue(), sortingOrder(), std::nullopt};
    std::size_t cacheIndex = 0;
    DrawArmature(batch, *armature_, transform().localToWorldMatrix(), nullptr, place, cacheIndex, true);
}

void ArmatureComponent::SubmitToCanvas(SpriteBatch& batch, std::uint32_t group, int sortingLayer,
                                       const std::optional<Rect>& clip) {
    if (!PrepareDraw()) {
        return;
    }
    // With a skeleton scale of 0.01 the factor is 100, which takes a bone at x = 1.5 to 150 canvas
    // units.
    constexpr float kUnitsPerSkeletonUnit = 1.0f / SkeletonFactory::kSkeletonScale;
    const Affine2D toCanvas = Affine2D::TRS({}, 0, {kUnitsPerSkeletonUnit, kUnitsPerSkeletonUnit, 1});
    std::size_t cacheIndex = 0;
    // The unit scale stands on the right so that it applies to skeleton coordinates before the
    // object's own transform; on the left it would enlarge the object's position as well.
    DrawArmature(batch, *armature_, transform().localToWorldMatrix() * toCanvas, nullptr,
                 DrawPlace{group, sortingLayer, 0, clip}, cacheIndex, true);
}

}  // namespace canopy
