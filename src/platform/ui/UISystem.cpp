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

void Layout(const GameObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->ApplyLayout();
    }
    for (const auto& child : object.children()) {
        Layout(*child);
    }
}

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

void Visit(const GameObject& object, const std::function<void(Graphic&)>& visit, std::optional<Rect> clip) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // The mask's own graphic (a viewport's background) is clipped by the masks above it only.
    const std::optional<Rect> outer = clip;
    if (const auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        clip = Intersect(clip, mask->screenRect());
    }
    for (const auto& component : object.components()) {
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled()) {
            g->SetClipRect(outer);
            visit(*g);
        }
    }
    for (const auto& child : object.children()) {
        Visit(*child, visit, clip);
    }
}

// Elements and renderers (skeletons) of one tree, as one sequence in hierarchy order. Masks clip
// the elements below them; renderers draw unclipped.
void Draw(const GameObject& object, SpriteBatch& batch, std::uint32_t group, int layer,
          std::optional<Rect> clip) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const std::optional<Rect> outer = clip;
    if (const auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        clip = Intersect(clip, mask->screenRect());
    }
    for (const auto& component : object.components()) {
        try {
            if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled()) {
                g->SetClipRect(outer);
                g->Populate(batch, group);
            } else if (auto* r = dynamic_cast<Renderer*>(component.get()); r && r->enabled()) {
                r->SubmitToCanvas(batch, group, layer);
            }
        } catch (const std::exception& e) {
            Debug::LogError("UI element " + component->TypeName() + " on " + object.name +
                            " failed to draw: " + e.what());
        }
    }
    for (const auto& child : object.children()) {
        Draw(*child, batch, group, layer, clip);
    }
}

}  // namespace

UISystem::UISystem() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<RenderSystem>().AddOverlay(this);
    }
}

void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) {
        return;
    }
    canvases_.push_back(&canvas);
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
    if (Engine* engine = Engine::CurrentOrNull()) {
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

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> canvases;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return canvases;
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
        std::vector<std::size_t> path;
        for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
            path.push_back(o->transform().GetSiblingIndex());
        }
        path.push_back(scene == &engine->activeScene() ? 0 : 1);
        std::reverse(path.begin(), path.end());
        placed.emplace_back(std::move(path), canvas);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : placed) {
        canvases.push_back(p.second);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void UISystem::LayOut(const std::vector<Canvas*>& roots) {
    for (Canvas* canvas : roots) {
        canvas->UpdatePlacement();
        Layout(canvas->gameObject());
    }
}

void UISystem::UpdateLayout() {
    LayOut(RootCanvases());
}

void UISystem::ForEachGraphic(const std::function<void(Graphic&)>& visit) const {
    for (Canvas* canvas : RootCanvases()) {
        Visit(canvas->gameObject(), visit, std::nullopt);
    }
}

void UISystem::DrawOverlay(SpriteBatch& batch, int screenWidth, int screenHeight) {
    (void)screenWidth;
    (void)screenHeight;
    const std::vector<Canvas*> roots = RootCanvases();
    LayOut(roots);
    // One group for the whole interface: quads keep hierarchy order across textures and canvases.
    const std::uint32_t group = batch.BeginGroup();
    const int layer = SortingLayer::GetLayerValueFromName("UI");
    for (Canvas* canvas : roots) {
        Draw(canvas->gameObject(), batch, group, layer, std::nullopt);
    }
}

bool UISystem::DrawsTree(const GameObject& object) const {
    return IsListed(object);
}

}  // namespace canopy
