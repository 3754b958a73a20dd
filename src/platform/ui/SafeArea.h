#pragma once
// Keeps its rectangle inside the screen's safe area (Screen::safeInsets: what a notch, rounded
// corners or a home bar may cover): it covers its parent, a canvas laid over the whole screen, less
// the insets turned into canvas units. Whatever is anchored to its edges (buttons in the top corners,
// lines along the bottom) stays clear of them; with no insets it is the whole parent. It follows a
// change of the insets or of the screen at the next frame.
#include "platform/core/Behaviour.h"
#include "platform/render/Screen.h"
#include "platform/ui/LookupCache.h"

namespace canopy {

class Canvas;
class RectTransform;

class SafeArea final : public Behaviour {
public:
    SafeArea() = default;
    SafeArea(const SafeArea&) = default;

    // Lays the rectangle out for the current insets now (also done every frame).
    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    // Its rectangle and the canvas it lies in, found again only when the tree changes: this runs
    // every frame and nearly always finds the insets as they were.
    struct Found {
        RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
    };
    LookupCache<Found> found_;
    bool applied_ = false;
    ScreenInsets appliedInsets_{};
    float appliedScale_ = 0;
};

}  // namespace canopy
