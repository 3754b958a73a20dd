#pragma once
// Lays out and draws the user interface after the world: root canvases in sortingOrder (then
// hierarchy order), each canvas's elements in hierarchy order, parents laid out before children.
// Renderers under a canvas (skeletons) draw here too, in their place in the hierarchy, and not with
// the world.
// Made on first use (a canvas waking up asks for it) and registered as an overlay of the render
// system.
//
// Each root canvas's tree is kept as a flat list in hierarchy order (objects with their rectangle
// and mask, and the graphics and renderers on them), worked out again only when something in the
// tree it belongs to moves or an object's component list there changes; active and enabled flags
// are read as each frame walks it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Rect.h"

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderSystem.h"

namespace canopy {

class Canvas;
class Component;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;
class Renderer;
class Scene;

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
    // How many times the root canvases' trees have been worked out, for profiles and tests.
    [[nodiscard]] std::uint64_t treeBuilds() const { return treeBuilds_; }

private:
    // One root canvas's tree in hierarchy order (parents before children).
    struct Tree {
        struct Node {
            const GameObject* object;
            RectTransform* rect;
            const RectMask2D* mask;
            std::uint32_t parent;  // index of the parent node; kNoParent for the canvas's object
            std::uint32_t end;     // one past the last node of this one's subtree
            std::uint32_t firstItem;
            std::uint32_t endItem;
        };
        struct Item {
            Graphic* graphic;  // one of the two is set
            Renderer* renderer;
        };
        Canvas* canvas = nullptr;
        std::vector<Node> nodes;
        std::vector<Item> items;
    };
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    // The trees of the active root canvases in draw order.
    const std::vector<const Tree*>& Trees() const;
    // The kept trees in draw order.
    const std::vector<const Tree*>& Ordered() const;
    // What a component is to the interface. Found by casting once per dynamic type and kept: a tree
    // is worked out again after every change of its tree, and casting through each component
    // of it cost more than the rest of that work.
    enum class Part : std::uint8_t { kNone, kGraphic, kRenderer, kRect, kMask };
    Part PartOf(Component& component) const;
    void Flatten(const GameObject& object, std::uint32_t parent, Tree& tree) const;
    // Calls `visit(object, item, clip)` for every enabled graphic or renderer on an active object of
    // `tree`, in hierarchy order, with the clip rectangle of the masks above `object`.
    template <class Visit>
    void Walk(const Tree& tree, Visit&& visit) const;
    static void LayOut(const std::vector<const Tree*>& trees);
    [[nodiscard]] bool IsListed(const GameObject& object) const;

    std::vector<Canvas*> canvases_;
    // The root canvases' trees in hierarchy order as of treesVersion_, and in draw order.
    mutable std::vector<Tree> trees_;
    mutable std::vector<const Tree*> drawOrder_;
    mutable std::vector<std::optional<Rect>> clips_;  // per node while walking: its own clip
    mutable std::unordered_map<const std::type_info*, Part> parts_;
    mutable bool treesValid_ = false;
    mutable std::uint64_t treesVersion_ = 0;
    // What the trees were worked out from: the scenes drawn, and the root of every listed canvas
    // (in the order of canvases_) with that root's tree version. Roots are compared, never followed.
    mutable std::array<const Scene*, 2> treesScenes_{};
    mutable std::vector<std::pair<const GameObject*, std::uint64_t>> treesRoots_;
    mutable std::uint64_t treeBuilds_ = 0;
};

}  // namespace canopy
