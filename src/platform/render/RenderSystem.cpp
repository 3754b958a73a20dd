#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace canopy {
namespace {

void SubmitTree(const GameObject& object, SpriteBatch& batch, const std::vector<RenderOverlay*>& overlays) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const RenderOverlay* overlay : overlays) {
        if (overlay->DrawsTree(object)) {
            return;
        }
    }
    for (const auto& component : object.components()) {
        auto* renderer = dynamic_cast<Renderer*>(component.get());
        if (renderer == nullptr || !renderer->enabled()) {
            continue;
        }
        try {
            renderer->Submit(batch);
        } catch (const std::exception& e) {
            Debug::LogError("renderer " + renderer->TypeName() + " on " + object.name +
                            " failed to draw: " + e.what());
        }
    }
    for (const auto& child : object.children()) {
        SubmitTree(*child, batch, overlays);
    }
}

}  // namespace

void RenderSystem::SubmitWorld(SpriteBatch& batch) const {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()}) {
        for (const GameObject* root : scene->GetRootGameObjects()) {
            SubmitTree(*root, batch, overlays_);
        }
    }
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
        overlays_.push_back(overlay);
    }
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::DrawBatch(RenderDevice& device, const Affine2D& toClip) {
    stats_.quads += batch_.quadCount();
    batch_.Build(vertices_, runs_);
    device.SetViewProjection(toClip);
    for (const SpriteBatchRun& run : runs_) {
        device.Draw(
            run, std::span<const SpriteVertex>(vertices_.data() + static_cast<std::size_t>(run.firstQuad) * 4,
                                               static_cast<std::size_t>(run.quadCount) * 4));
    }
}

void RenderSystem::Render() {
    if (!drawing_) {
        stats_ = {};
        return;
    }
    RenderDevice& dev = device();
    const int width = Screen::width();
    const int height = Screen::height();
    stats_ = {};
    const Camera* camera = Camera::main();
    dev.BeginFrame(width, height, camera ? camera->backgroundColor() : Color::black());
    if (camera != nullptr) {
        batch_.Clear();
        SubmitWorld(batch_);
        DrawBatch(dev, camera->worldToClipMatrix());
        stats_.worldDrawCalls = dev.drawCallCount();
    }
    // Screen pixels, origin bottom-left, to clip space.
    const Affine2D pixelsToClip{
        2.0f / static_cast<float>(width), 0, 0, 2.0f / static_cast<float>(height), -1, -1, 0};
    const std::vector<RenderOverlay*> overlays = overlays_;
    for (RenderOverlay* overlay : overlays) {
        batch_.Clear();
        try {
            overlay->DrawOverlay(batch_, width, height);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("overlay failed to draw: ") + e.what());
            batch_.Clear();
        }
        DrawBatch(dev, pixelsToClip);
    }
    dev.EndFrame();
    stats_.drawCalls = dev.drawCallCount();
}

}  // namespace canopy
