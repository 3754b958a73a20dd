#pragma once
// A slot of a live armature: a drawing place on a bone showing one of its displays (or none), with a
// tint. The slot keeps its own copies of its displays, so a display replaced from other data stays
// valid whatever happens to that data.
//
// A slot may show a child armature, which moves with the slot. A child built from an armature
// display belongs to the slot; one handed in with SetChildArmature stays its owner's (a scene
// object's), and the link is cut from either side when one of the two armatures goes away.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Transform.h"
#include "platform/skeleton/DisplayData.h"
#include "platform/skeleton/SlotData.h"

namespace canopy {

class Armature;
class Bone;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone, Armature& armature);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    [[nodiscard]] const std::string& name() const { return data_->name; }
    [[nodiscard]] const SlotData& data() const { return *data_; }
    [[nodiscard]] Bone& bone() const { return *bone_; }
    [[nodiscard]] Armature& armature() const { return *armature_; }

    // Index into displays(); -1 shows nothing.
    [[nodiscard]] int displayIndex() const { return displayIndex_; }
    // An index outside the list shows nothing.
    void SetDisplayIndex(int index);
    [[nodiscard]] const std::vector<DisplayData>& displays() const { return displays_; }
    // The display shown now, or nullptr.
    [[nodiscard]] const DisplayData* display() const;
    // Puts `display` at `index` (-1: the index shown now, or 0 when none is shown); the list grows
    // when `index` lies past its end. The slot shows what is at its display index afterwards.
    void ReplaceDisplay(const DisplayData& display, int index = -1);

    // A number that changes whenever the shown display does (another index, a replaced display) and
    // is never shared with another slot's: what a drawer keys what it keeps about the display on.
    [[nodiscard]] std::uint64_t displayStamp() const { return displayStamp_; }

    // The tint: the data's colour, changed by colour timelines.
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Skeleton-space transform of the shown display (the bone's, when none is shown).
    [[nodiscard]] Affine2D globalTransformMatrix() const;
    [[nodiscard]] float globalX() const { return globalTransformMatrix().tx; }
    [[nodiscard]] float globalY() const { return globalTransformMatrix().ty; }

    // The armature shown inside this slot, or nullptr.
    [[nodiscard]] Armature* childArmature() const { return child_; }
    // Shows `child` (not owned; nullptr clears) instead of the slot's own display. A child already
    // in another slot leaves it.
    void SetChildArmature(Armature* child);

private:
    friend class Armature;
    friend class AnimationState;
    void RefreshChild();
    void DetachChild();
    // Takes a new display stamp and works out the shown display's matrix again.
    void DisplayChanged();

    const SlotData* data_;
    Bone* bone_;
    Armature* armature_;
    std::vector<DisplayData> displays_;
    int displayIndex_ = -1;
    std::uint64_t displayStamp_ = 0;
    Affine2D displayMatrix_;  // the shown display's transform as a matrix
    Color color_;
    Armature* child_ = nullptr;
    std::unique_ptr<Armature> ownedChild_;  // built from an armature display
};

}  // namespace canopy
