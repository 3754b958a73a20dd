#pragma once
// The rectangle of a user-interface element, next to its object's Transform (which every object
// has): anchors (a box in the parent's rectangle, 0..1 each way), a pivot (0..1 of this rectangle),
// the anchored position (the pivot's offset from the anchor point) and sizeDelta (the size beyond
// the anchor box's; with both anchors at one point it is simply the size).
//
// It drives the Transform: the local position is the pivot's place relative to the parent's pivot,
// which for centred pivots (the default, and always the canvas's) is the parent rectangle's
// centre. The two stay in step both ways: setting the anchored position moves the transform, and
// a transform moved directly (SetLocalPosition, a tween) changes the anchored position, as the
// next read or layout pass picks up. Parents without a RectTransform count as a rectangle of the
// screen's size; an element directly under a root canvas uses the canvas's size.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/ui/LookupCache.h"

namespace canopy {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    [[nodiscard]] Vector2 anchoredPosition() const;
    // Changing anchors or pivot keeps the anchored position (the element moves with its anchors).
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        ++passToken_;
    }
    void SetAnchoredPosition(Vector2 p);
    // Sets sizeDelta so the rectangle has this size along one axis (0 x, 1 y) for the current parent.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space, relative to the pivot.
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] Vector2 size() const;
    // The corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right,
    // bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Whether a screen point (pixels, bottom-left origin) lies inside the rectangle as drawn.
    [[nodiscard]] bool ContainsScreenPoint(Vector2 px) const;
    // The same for the rectangle grown evenly about its centre to at least `minSize` screen pixels
    // each way (a side already as long stays as it is); `distance` gets how far the point lies from
    // the centre, in screen pixels.
    [[nodiscard]] bool ContainsScreenPoint(Vector2 px, Vector2 minSize, float* distance) const;

    // Writes the transform's local position from the anchored position for the parent's current
    // size (the UI system calls it every frame, parents before children).
    void ApplyLayout();

    // The size of the rectangle that contains `object`'s children, for layout.
    [[nodiscard]] static Vector2 SizeOf(const class GameObject& object);

    // While a pass is open (the UI system's layout and drawing of a frame, where only the interface
    // itself runs) each rectangle's size is worked out once and kept, instead of once per asking up
    // the chain of parents; a change of any rectangle's anchors, pivot or size, or of the hierarchy,
    // drops every kept size. Outside a pass nothing is kept, since the screen and a canvas scaler's
    // settings may change at any time. Passes may nest.
    class LayoutPass {
    public:
        LayoutPass() {
            ++passToken_;
            ++openPasses_;
        }
        ~LayoutPass() {
            ++passToken_;
            --openPasses_;
        }
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };

private:
    // What layout reads from this object and its parent, found once per change of the hierarchy.
    struct Links {
        bool ownCanvas = false;                 // a canvas on this object
        const Canvas* ownRootCanvas = nullptr;  // that canvas, when it is a root one
        bool hasParent = false;
        bool parentCanvas = false;  // a canvas on the parent
        const Canvas* parentRootCanvas = nullptr;
        const RectTransform* parentRect = nullptr;
    };
    [[nodiscard]] const Links& links() const {
        const Links* kept = links_.Kept();
        return kept != nullptr ? *kept : FindLinks();
    }
    [[nodiscard]] const Links& FindLinks() const;
    [[nodiscard]] Vector2 ParentSize() const;
    [[nodiscard]] Vector2 ParentPivot() const;
    // The anchor point in the parent's local space, relative to the parent's pivot.
    [[nodiscard]] Vector2 AnchorReference() const;
    void SyncFromTransform() const;
    void WriteTransform();

    [[nodiscard]] Vector2 WorkOutSize() const;

    // process-lifetime: moves on at every open and close of a pass and every change of a rectangle
    static inline std::uint64_t passToken_ = 1;
    static inline int openPasses_ = 0;  // process-lifetime: goes with the token

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable std::optional<Vector2> written_;  // the local position this rectangle last wrote
    LookupCache<Links> links_;
    // The size kept in the open pass of passToken_ keptToken_, in hierarchy version keptHierarchy_.
    mutable Vector2 keptSize_;
    mutable std::uint64_t keptToken_ = 0;
    mutable std::uint64_t keptHierarchy_ = 0;
};

}  // namespace canopy
