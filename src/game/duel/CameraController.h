#pragma once
// On the camera object, next to its Camera: sets the orthographic size (half the visible height in
// world units) so a wanted width of the world is in view on the present screen.
#include "platform/core/Behaviour.h"

namespace canopy {

class Camera;

class CameraController : public Behaviour {
public:
    // The design's visible world, world units (720 x 1280 pixels at 100 pixels per unit).
    static constexpr float devWidth = 7.2f;
    static constexpr float devHeight = 12.8f;
    // The orthographic size of the design screen.
    static constexpr float kDesignSize = 6.4f;
    // The most world FitSize shows on either side of the centre, world units: well inside the
    // background's grid, which reaches 18 units either way.
    static constexpr float kMaxHalfWidth = 14.0f;

    CameraController() = default;
    CameraController(const CameraController&) = default;

    // Back to the design's size, whatever the screen.
    void RecoverSize();
    // Exactly `width` world units visible across the screen.
    void ChangeSize(float width);
    // Two world units closer than FitSize(width): the view behind the main menu.
    void MagnifySize(float width);
    // The duel's zoom on any screen: `width` world units across, and never less than the design's
    // visible height. On the design screen and taller ones this is ChangeSize (widths are never
    // below the design's 7.2); on wider ones (landscape, a resized window) the height holds, so
    // both characters stay in view and the size never reaches zero or below; on very wide ones
    // the view is held to kMaxHalfWidth across.
    void FitSize(float width);

    // The size FitSize(width) sets on the present screen.
    [[nodiscard]] static float FitFor(float width);

    // The close view behind the main menu on the present screen, for a duel that wants `width`
    // across and whose hero and enemy stand at `heroX` and `enemyX` (world x with the game view at
    // the origin), each character's art reaching `reach` past his stand point: the size of
    // MagnifySize(width), and the game view slid so the hero stands in the middle as far as both
    // characters stay whole on screen, then toward the enemy; where even a view centred on the two
    // cannot hold them, it zooms out until it does.
    struct Shot {
        float size = kDesignSize;  // orthographic
        float shift = 0;           // the game view's x
    };
    [[nodiscard]] static Shot CloseShot(float width, float heroX, float enemyX, float reach);
    // Sets CloseShot's size and returns the shot, for the caller to slide the game view.
    Shot FrameClose(float width, float heroX, float enemyX, float reach);

    // The size ChangeSize(width) sets on the present screen (Screen::width/height, pixels).
    [[nodiscard]] static float SizeForWidth(float width);

private:
    [[nodiscard]] Camera* Cam() const;
};

}  // namespace canopy
