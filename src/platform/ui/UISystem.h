#pragma once
// Lays out and draws the user interface after the world: root canvases in sortingOrder (then
// hierarchy order), each canvas's elements in hierarchy order, parents laid out before children.
// Renderers under a canvas (skeletons) draw here too, in their place in the hierarchy, and not with
// the world.
// Made on first use (a canvas waking up asks for it) and registered as an overlay of the render
// system.
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderSystem.h"

namespace canopy {

class Canvas;
class GameObject;
class Graphic;

class UISystem final : public EngineSystem, public RenderOverlay {
public:
    UISystem();

    // Places canvases and lays out every rectangle for the current screen size.
    void UpdateLayout();
    // Active root canvases in draw order.
    [[nodiscard]] std::vector<Canvas*> RootCanvases() const;
    // Calls `visit` for every enabled graphic on an active object under the root canvases, in draw
    // order (first drawn first).
    void ForEachGraphic(const std::function<void(Graphic&)>& visit) const;

    void DrawOverlay(SpriteBatch& batch, int screenWidth, int screenHeight) override;
    [[nodiscard]] bool DrawsTree(const GameObject& object) const override;

    // Called by Canvas as it is enabled and disabled: the system keeps the enabled canvases on
    // active objects and finds the root ones among them.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    void LayOut(const std::vector<Canvas*>& roots);
    [[nodiscard]] bool IsListed(const GameObject& object) const;

    std::vector<Canvas*> canvases_;
};

}  // namespace canopy
