#pragma once
// A screen-overlay canvas: the root of a user-interface tree, drawn after the world in screen
// pixels. Its object's transform is driven so that its children's local positions are canvas units
// from the screen's centre: the canvas sits at the screen's centre, scaled by the scale factor of a
// CanvasScaler on the same object (1 without one). Canvases draw in sortingOrder, then hierarchy
// order; within a canvas, elements draw in hierarchy order (later on top).
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/LookupCache.h"

namespace canopy {

class CanvasScaler;
class UISystem;

class Canvas final : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other) : Component(other), sortingOrder(other.sortingOrder) {}

    int sortingOrder = 0;

    // Canvas units to pixels at the current screen size.
    [[nodiscard]] float scaleFactor() const;
    // The canvas rectangle's size in canvas units (the screen divided by the scale factor).
    [[nodiscard]] Vector2 size() const;
    // True when no ancestor carries a canvas (a nested canvas is laid out like any rectangle).
    [[nodiscard]] bool isRootCanvas() const;
    // Places the canvas object for the current screen size (the UI system does this every frame).
    void UpdatePlacement();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Links {
        bool root = true;
        const CanvasScaler* scaler = nullptr;
    };
    [[nodiscard]] const Links& links() const {
        const Links* kept = links_.Kept();
        return kept != nullptr ? *kept : FindLinks();
    }
    [[nodiscard]] const Links& FindLinks() const;

    UISystem* listedIn_ = nullptr;  // the UI system that lists this canvas while it is enabled
    LookupCache<Links> links_;
};

}  // namespace canopy
