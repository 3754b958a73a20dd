/*
 * Keeps one flat tree per root canvas and runs layout, drawing and graphic queries over it.
 * AddCanvas and RemoveCanvas only mark the trees stale; Trees() rebuilds them at the next query if
 * what they were made from has changed, and Ordered() sorts them again on each call. Layout and
 * drawing both step through the flat nodes by index and jump over inactive subtrees. The caches
 * are mutable and have no lock, so even the const queries write to them and belong on one thread.
 * The list Trees() returns is a shared member that the next call refills.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace canopy {
namespace {

// An absent rectangle means "no clip", so the other one is the answer. Rectangles that do not meet
// give a zero-sized one, not an absent one: x ranges 0..10 and 20..30 give x0 = 20, x1 = 10 and
// width 0, so a mask scrolled out of its parent hides its content instead of leaving it unclipped.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    const float x0 = std::max(a->xMin(), b->xMin());
    const float y0 = std::max(a->yMin(), b->yMin());
    const float x1 = std::min(a->xMax(), b->xMax());
    const float y1 = std::min(a->yMax(), b->yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

UISystem::UISystem() : EngineSystem({}) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<RenderSystem>().AddOverlay(this);
    }
}

// A canvas is listed once however often it is added. The order of the list matters only when two
// canvases sit on one object: the first added then stands for it.
void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) {
        return;
    }
    canvases_.push_back(&canvas);
    treesValid_ = false;
    // DrawsTree answers from this list, so the world order kept by the render system is dropped
    // whenever the list changes.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<RenderSystem>().InvalidateWorldOrder();
    }
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    const auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it == canvases_.end()) {
        return;
    }
    canvases_.erase(it);
    // The kept trees may still point at the removed canvas; clearing the flag forces a rebuild
    // before they are read again.
    treesValid_ = false;
    if (Engine* engine = Engine::CurrentOrNull()) {
        // Removal may come when there is no render system, and then there is no order to drop.
        if (auto* render = engine->FindSystem<RenderSystem>()) {
            render->InvalidateWorldOrder();
        }
    }
}

bool UISystem::IsListed(const GameObject& object) const {
    for (const Canvas* c : canvases_) {
        if (&c->gameObject() == &object) {
            return true;
        }
    }
    return false;
}

UISystem::Part UISystem::PartOf(Component& component) const {
    // The same dynamic type always casts the same way, so its answer is kept by its type_info.
    const std::type_info* type = &typeid(component);
    const auto found = parts_.find(type);
    if (found != parts_.end()) {
        return found->second;
    }
    Part part = Part::kNone;
    // The first cast that fits decides, so the order of these tests is the priority. kNone is kept
    // as well, which spares unrelated components the four failed casts next time.
    if (dynamic_cast<Graphic*>(&component) != nullptr) {
        part = Part::kGraphic;
    } else if (dynamic_cast<Renderer*>(&component) != nullptr) {
        part = Part::kRenderer;
    } else if (dynamic_cast<RectTransform*>(&component) != nullptr) {
        part = Part::kRect;
    } else if (dynamic_cast<RectMask2D*>(&component) != nullptr) {
        part = Part::kMask;
    }
    parts_.emplace(type, part);
    return part;
}

// Writes the subtree in pre-order, so a parent's index is lower than its children's and a subtree
// is one unbroken run. A canvas with children A (which has a child B) and C gets indices 0, 1, 2,
// 3 and ends 4, 3, 3, 4; skipping A means going from 1 straight to its end, 3.
void UISystem::Flatten(const GameObject& object, std::uint32_t parent, Tree& tree) const {
    const auto index = static_cast<std::uint32_t>(tree.nodes.size());
    Tree::Node node{&object, nullptr, nullptr, parent, 0, static_cast<std::uint32_t>(tree.items.size()), 0};
    for (const auto& component : object.components()) {
        Component* c = component.get();
        switch (PartOf(*c)) {
            case Part::kGraphic:
                tree.items.push_back({static_cast<Graphic*>(c), nullptr});
                break;
            case Part::kRenderer:
                tree.items.push_back({nullptr, static_cast<Renderer*>(c)});
                break;
            case Part::kRect:
                // With several rectangles or masks on one object, the first in component order
                // counts.
                node.rect = node.rect != nullptr ? node.rect : static_cast<RectTransform*>(c);
                break;
            case Part::kMask:
                node.mask = node.mask != nullptr ? node.mask : static_cast<const RectMask2D*>(c);
                break;
            case Part::kNone:
                break;
        }
    }
    node.endItem = static_cast<std::uint32_t>(tree.items.size());
    tree.nodes.push_back(node);
    for (const auto& child : object.children()) {
        Flatten(*child, index, tree);
    }
    // Goes through the index because the recursion may have reallocated the vector, and `node` is
    // only the local copy pushed earlier.
    tree.nodes[index].end = static_cast<std::uint32_t>(tree.nodes.size());
}

const std::vector<const UISystem::Tree*>& UISystem::Trees() const {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        drawOrder_.clear();
        return drawOrder_;
    }
    // The global version is the cheap test: while it stands still, nothing moved anywhere and the
    // trees are used at once. Only when it has moved are the canvases' own roots compared.
    if (!treesValid_ || treesVersion_ != GameObject::hierarchyVersion()) {
        // The trees hold only what lies in their canvases' trees and the order of those: a change in
        // any other tree (the world's objects coming and going) leaves them as they are.
        bool kept = treesValid_ && treesScenes_[0] == &engine->activeScene() &&
                    treesScenes_[1] == &engine->persistentScene() && treesRoots_.size() == canvases_.size();
        // The sizes were found equal above, so treesRoots_[i] is in range whenever `kept` lets the
        // loop run.
        for (std::size_t i = 0; kept && i < canvases_.size(); ++i) {
            const GameObject& root = canvases_[i]->gameObject().root();
            kept = treesRoots_[i].first == &root && treesRoots_[i].second == root.treeVersion();
        }
        // Stored before the early return too, so that a change elsewhere costs this comparison
        // once and not on every later call.
        treesVersion_ = GameObject::hierarchyVersion();
        if (kept) {
            return Ordered();
        }
        treesValid_ = true;
        ++treeBuilds_;
        treesScenes_ = {&engine->activeScene(), &engine->persistentScene()};
        treesRoots_.clear();
        for (const Canvas* canvas : canvases_) {
            const GameObject& root = canvas->gameObject().root();
            treesRoots_.emplace_back(&root, root.treeVersion());
        }
        // Each root canvas with where it sits: its scene (the active one first), then the sibling
        // index of every object from its root down.
        std::vector<std::pair<std::vector<std::size_t>, Canvas*>> placed;
        for (Canvas* canvas : canvases_) {
            const GameObject& object = canvas->gameObject();
            const Scene* scene = object.scene();
            if (scene != &engine->activeScene() && scene != &engine->persistentScene()) {
                continue;
            }
            // A canvas below another listed one is already in that one's flat tree; a tree of its
            // own would draw its elements twice.
            bool nested = false;
            for (const GameObject* o = object.parent(); o != nullptr && !nested; o = o->parent()) {
                nested = IsListed(*o);
            }
            bool second = false;  // a further canvas on an object already placed
            for (const auto& p : placed) {
                second = second || &p.second->gameObject() == &object;
            }
            if (nested || second) {
                continue;
            }
            // Built from the object upwards, then reversed, so comparing paths gives hierarchy
            // order. The second child of the active scene's first root has {0, 0, 1}, which sorts
            // before that scene's third root {0, 2} and before the persistent scene's first root
            // {1, 0}.
            std::vector<std::size_t> path;
            for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
                path.push_back(o->transform().GetSiblingIndex());
            }
            path.push_back(scene == &engine->activeScene() ? 0 : 1);
            std::reverse(path.begin(), path.end());
            placed.emplace_back(std::move(path), canvas);
        }
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Resizing may move the trees and leave drawOrder_ pointing at old places, so every way
        // out of here goes through Ordered(), which refills it. Trees that stay keep the capacity
        // of their vectors.
        trees_.resize(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            Tree& tree = trees_[i];
            tree.canvas = placed[i].second;
            tree.nodes.clear();
            tree.items.clear();
            Flatten(tree.canvas->gameObject(), kNoParent, tree);
        }
    }
    return Ordered();
}

const std::vector<const UISystem::Tree*>& UISystem::Ordered() const {
    // Canvases may change their sorting order at any time.
    drawOrder_.clear();
    for (const Tree& tree : trees_) {
        drawOrder_.push_back(&tree);
    }
    // Stability keeps hierarchy order among equals: canvases A, B, C with sorting orders 1, 0, 1
    // are drawn B, A, C.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Tree* a, const Tree* b) {
        return a->canvas->sortingOrder < b->canvas->sortingOrder;
    });
    return drawOrder_;
}

// Holds references into the tree while it calls `visit`, so a visitor must not change the
// hierarchy and then cause Trees() to rebuild.
template <class Visit>
void UISystem::Walk(const Tree& tree, Visit&& visit) const {
    // Borrowed rather than used in place, so that a walk started from inside another one works.
    std::vector<std::optional<Rect>> clips;
    clips.swap(clips_);
    // Slots may hold values from an earlier walk, but none is read before it is written: a parent
    // comes before its children, and an inactive parent takes its whole subtree out of the walk.
    clips.resize(tree.nodes.size());
    const std::uint32_t count = static_cast<std::uint32_t>(tree.nodes.size());
    for (std::uint32_t i = 0; i < count;) {
        const Tree::Node& node = tree.nodes[i];
        if (!node.object->activeInHierarchy()) {
            i = node.end;
            continue;
        }
        // The mask's own graphic (a viewport's background) is clipped by the masks above it only.
        const std::optional<Rect> outer = node.parent == kNoParent ? std::nullopt : clips[node.parent];
        // This clip is for the node's children, while its own items get `outer`. A disabled mask
        // passes the outer clip on unchanged.
        clips[i] =
            node.mask != nullptr && node.mask->enabled() ? Intersect(outer, node.mask->screenRect()) : outer;
        for (std::uint32_t k = node.firstItem; k < node.endItem; ++k) {
            const Tree::Item& item = tree.items[k];
            if (item.graphic != nullptr ? item.graphic->enabled() : item.renderer->enabled()) {
                visit(*node.object, item, outer);
            }
        }
        ++i;
    }
    clips.swap(clips_);
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> canvases;
    for (const Tree* tree : Trees()) {
        canvases.push_back(tree->canvas);
    }
    return canvases;
}

// The canvas is placed before its rectangles, and the node order then brings each parent's layout
// before its children's.
void UISystem::LayOut(const std::vector<const Tree*>& trees) {
    for (const Tree* tree : trees) {
        tree->canvas->UpdatePlacement();
        const auto count = static_cast<std::uint32_t>(tree->nodes.size());
        for (std::uint32_t i = 0; i < count;) {
            const Tree::Node& node = tree->nodes[i];
            if (!node.object->activeInHierarchy()) {
                i = node.end;
                continue;
            }
            if (node.rect != nullptr) {
                node.rect->ApplyLayout();
            }
            ++i;
        }
    }
}

void UISystem::UpdateLayout() {
    LayOut(Trees());
}

// Does no layout itself, so rectangles are as the last layout left them. The clip is set before
// the call so that the visitor sees the current one.
void UISystem::ForEachGraphic(const std::function<void(Graphic&)>& visit) const {
    for (const Tree* tree : Trees()) {
        Walk(*tree, [&](const GameObject&, const Tree::Item& item, const std::optional<Rect>& clip) {
            if (item.graphic != nullptr) {
                item.graphic->SetClipRect(clip);
                visit(*item.graphic);
            }
        });
    }
}

void UISystem::DrawOverlay(SpriteBatch& batch, int screenWidth, int screenHeight) {
    (void)screenWidth;
    (void)screenHeight;
    // Lives until the function returns, so it spans both layout and drawing.
    const RectTransform::LayoutPass pass;
    const std::vector<const Tree*>& trees = Trees();
    LayOut(trees);
    // One group for the whole interface: quads keep hierarchy order across textures and canvases.
    const std::uint32_t group = batch.BeginGroup();
    // Looked up at compile time: if the name gives a negative value, the build stops at the
    // assertion.
    constexpr int layer = SortingLayer::GetLayerValueFromName("UI");
    static_assert(layer >= 0);
    // Masks clip the elements and the renderers (skeletons) below them.
    for (const Tree* tree : trees) {
        Walk(*tree, [&](const GameObject& object, const Tree::Item& item, const std::optional<Rect>& clip) {
            // Caught per element, so one that throws is logged and the rest of the interface is
            // still drawn.
            try {
                if (item.graphic != nullptr) {
                    item.graphic->SetClipRect(clip);
                    item.graphic->Populate(batch, group);
                } else {
                    item.renderer->SubmitToCanvas(batch, group, layer, clip);
                }
            } catch (const std::exception& e) {
                const Component& c = item.graphic != nullptr ? static_cast<const Component&>(*item.graphic)
                                                             : static_cast<const Component&>(*item.renderer);
                Debug::LogError("UI element " + c.TypeName() + " on " + object.name +
                                " failed to draw: " + e.what());
            }
        });
    }
}

// True for an object that itself carries a listed canvas, nested ones included, but not for the
// plain objects below it.
bool UISystem::DrawsTree(const GameObject& object) const {
    return IsListed(object);
}

}  // namespace canopy
