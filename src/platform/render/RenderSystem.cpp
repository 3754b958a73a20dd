/*
 * Draws a frame: the camera's world, its image effects, then each overlay as a pass of its own.
 * Registered renderers are kept as a set, from which a draw order is derived by walking the scenes
 * and cached until the hierarchy, the engine or a registration changes. Every pass fills the one
 * shared batch, which DrawBatch builds and hands to the device. When effects are active the world
 * goes to a temporary texture first, and the chain of effects carries it to the screen before the
 * overlays are drawn over it.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace canopy {
namespace {

// Appends the registered renderers of a tree, parents before children. An inactive object ends the
// walk for its whole subtree, and so does one that an overlay claims to draw itself, which keeps
// it from being drawn twice.
void CollectTree(const GameObject& object, const std::unordered_set<const Component*>& listed,
                 const std::vector<RenderOverlay*>& overlays, std::vector<Renderer*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const RenderOverlay* overlay : overlays) {
        if (overlay->DrawsTree(object)) {
            return;
        }
    }
    for (const auto& component : object.components()) {
        // The set holds only renderers, so finding the pointer in it is what makes the static_cast
        // below valid without a dynamic_cast.
        if (listed.count(component.get()) != 0) {
            out.push_back(static_cast<Renderer*>(component.get()));
        }
    }
    for (const auto& child : object.children()) {
        CollectTree(*child, listed, overlays, out);
    }
}

// The world rectangle `toClip` shows, grown by a hundredth each way so that rounding never
// counts a quad that shows as outside; none for a map without an inverse.
std::optional<Rect> ViewOf(const Affine2D& toClip) {
    // Written as a negated comparison so that a NaN determinant also counts as having no inverse.
    if (!(std::fabs(toClip.a * toClip.d - toClip.b * toClip.c) > 1e-20f)) {
        return std::nullopt;
    }
    const Affine2D toWorld = toClip.Inverse();
    Vector2 corners[4];
    // Maps the corners of the clip square back to the world and bounds them, which also covers a
    // rotated camera. A view 20 units wide then ends up 20.4 wide.
    PlaceCorners(corners, toWorld, -1, -1, 1, 1);
    Rect view = Rect::Bounding(corners);
    const float mx = view.width * 0.01f, my = view.height * 0.01f;
    return Rect{view.x - mx, view.y - my, view.width + 2 * mx, view.height + 2 * my};
}

}  // namespace

void RenderSystem::AddRenderer(Renderer& renderer) {
    if (renderers_.insert(&renderer).second) {
        orderValid_ = false;
    }
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    if (renderers_.erase(&renderer) == 0) {
        return;
    }
    orderValid_ = false;
    // The order is worked out again before it is next used, so only a renderer going while the
    // world is being submitted needs its place emptied (not removed) now.
    if (submitting_) {
        for (Renderer*& r : worldOrder_) {
            if (r == &renderer) {
                r = nullptr;
            }
        }
    }
}

void RenderSystem::UpdateWorldOrder() const {
    Engine* engine = Engine::CurrentOrNull();
    if (orderValid_ && orderVersion_ == GameObject::hierarchyVersion() && orderEngine_ == engine) {
        return;
    }
    worldOrder_.clear();
    // Marked valid before the early return below, so an empty order is cached like any other.
    orderValid_ = true;
    orderVersion_ = GameObject::hierarchyVersion();
    orderEngine_ = engine;
    if (engine == nullptr || renderers_.empty()) {
        return;
    }
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()}) {
        for (const GameObject* root : scene->GetRootGameObjects()) {
            CollectTree(*root, renderers_, overlays_, worldOrder_);
        }
    }
}

void RenderSystem::SubmitWorld(SpriteBatch& batch) const {
    UpdateWorldOrder();
    submitting_ = true;
    // By index: a renderer's Submit may empty places (never add them) as it runs.
    for (std::size_t i = 0; i < worldOrder_.size(); ++i) {
        Renderer* renderer = worldOrder_[i];
        // The enabled flag is read at each submit because toggling it is not among the things that
        // rebuild the order.
        if (renderer == nullptr || !renderer->enabled()) {
            continue;
        }
        // One renderer's exception is logged and the rest still draw; it also must not skip the
        // reset of submitting_ below.
        try {
            renderer->Submit(batch);
        } catch (const std::exception& e) {
            Debug::LogError("renderer " + renderer->TypeName() + " on " + renderer->gameObject().name +
                            " failed to draw: " + e.what());
        }
    }
    submitting_ = false;
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
        overlays_.push_back(overlay);
        orderValid_ = false;
    }
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
    orderValid_ = false;
}

// Each pass has its own vertex vector because a device may keep the one it is given and leave
// another in its place, as NullDevice does. The resize has to come before the reference is taken,
// since growing the outer vector would leave it dangling.
void RenderSystem::DrawBatch(RenderDevice& device, const Affine2D& toClip, std::size_t pass) {
    if (passVertices_.size() <= pass) {
        passVertices_.resize(pass + 1);
    }
    std::vector<SpriteVertex>& vertices = passVertices_[pass];
    stats_.quads += batch_.quadCount();
    batch_.Build(vertices, runs_);
    device.SetViewProjection(toClip);
    device.DrawRuns(runs_, vertices);
}

void RenderSystem::CollectImageEffects(const GameObject& cameraObject) {
    // The dynamic_cast search runs only when the camera object or the hierarchy changes; the
    // enabled state can change without either, so it is filtered afresh on every call.
    if (effectsObject_ != &cameraObject || effectsVersion_ != GameObject::hierarchyVersion()) {
        effectsObject_ = &cameraObject;
        effectsVersion_ = GameObject::hierarchyVersion();
        effectCandidates_.clear();
        for (const auto& component : cameraObject.components()) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (behaviour != nullptr && behaviour->receivesRenderImage()) {
                effectCandidates_.push_back(behaviour);
            }
        }
    }
    effects_.clear();
    for (Behaviour* behaviour : effectCandidates_) {
        // A behaviour learns it has no effect step the first time its empty one runs.
        if (behaviour->enabled() && behaviour->receivesRenderImage()) {
            effects_.push_back(behaviour);
        }
    }
}

// Chains the effects, each reading what the previous one wrote. With two effects the path is world
// to a temporary, then temporary to screen.
void RenderSystem::RunImageEffects(RenderDevice& dev, RenderTexture& world, RenderTexture& screen) {
    RenderTexture* source = &world;
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        Behaviour* effect = effects_[i];
        const bool last = i + 1 == effects_.size();
        RenderTexture* destination =
            last ? &screen : RenderTexture::GetTemporary(screen.width(), screen.height());
        dev.WatchWrites(destination->id());
        try {
            effect->OnRenderImage(*source, *destination);
        } catch (const std::exception& e) {
            Debug::LogError("image effect " + effect->TypeName() + " on " + effect->gameObject().name +
                            " failed: " + e.what());
        }
        // Read before watching stops, because WatchWrites sets the count back to zero.
        const bool wrote = dev.watchedWrites() > 0;
        dev.WatchWrites(0);
        // An effect that drew nothing, or threw before drawing, is replaced by a plain copy so
        // that the image still reaches the next step.
        if (!wrote) {
            dev.Blit(*source, *destination, nullptr, 0);
        }
        // The world texture is released by Render, which acquired it; only the temporaries made in
        // this loop are given back here.
        if (source != &world) {
            RenderTexture::ReleaseTemporary(source);
        }
        source = destination;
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
    Shader::SetGlobalFloat("_Time", Time::time);
    Camera* camera = Camera::main();
    if (camera != nullptr) {
        CollectImageEffects(camera->gameObject());
    } else {
        // Effects left from an earlier frame would otherwise make BeginFrame skip its clear with
        // nothing to cover the screen.
        effects_.clear();
    }
    // The image effects end in a blit over the whole screen, which makes a clear of it wasted work.
    const Color background = camera ? camera->backgroundColor() : Color::black();
    dev.BeginFrame(width, height, effects_.empty() ? std::optional<Color>(background) : std::nullopt);
    if (camera != nullptr) {
        RenderTexture* world = nullptr;
        if (!effects_.empty()) {
            world = RenderTexture::GetTemporary(width, height);
            dev.SetRenderTarget(*world, camera->backgroundColor());
        }
        batch_.Clear();
        const Affine2D toClip = camera->worldToClipMatrix();
        batch_.SetView(ViewOf(toClip));
        SubmitWorld(batch_);
        DrawBatch(dev, toClip, 0);
        // Taken before the effects run, so their blits count in drawCalls but not in
        // worldDrawCalls.
        stats_.worldDrawCalls = dev.drawCallCount();
        if (world != nullptr) {
            if (!screen_ || screen_->width() != width || screen_->height() != height) {
                screen_ = RenderTexture::ForScreen(width, height);
            }
            RunImageEffects(dev, *world, *screen_);
            RenderTexture::ReleaseTemporary(world);
            // Effects leave the target wherever they last drew. The screen becomes the target
            // again, uncleared, so overlays land on top of the finished image.
            dev.SetRenderTarget(*screen_, std::nullopt);
        }
    }
    // Screen pixels, origin bottom-left, to clip space.
    const Affine2D pixelsToClip{
        2.0f / static_cast<float>(width), 0, 0, 2.0f / static_cast<float>(height), -1, -1, 0};
    // A copy, since an overlay may add or remove overlays as it draws; its storage is kept for the
    // next frame.
    std::vector<RenderOverlay*> overlays;
    // Borrows the vector kept from the last frame; the swap after the loop returns it with its
    // capacity.
    overlays.swap(overlaysDrawing_);
    overlays.assign(overlays_.begin(), overlays_.end());
    // Raised before each overlay draws, so overlays use passes 1 and up and slot 0 stays the
    // world's even without a camera.
    std::size_t pass = 0;
    for (RenderOverlay* overlay : overlays) {
        ++pass;
        batch_.Clear();
        try {
            overlay->DrawOverlay(batch_, width, height);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("overlay failed to draw: ") + e.what());
            // Drops whatever the overlay submitted before it failed. The empty batch is still
            // drawn, so that later overlays keep their pass numbers.
            batch_.Clear();
        }
        DrawBatch(dev, pixelsToClip, pass);
    }
    overlaysDrawing_.swap(overlays);
    dev.EndFrame();
    stats_.drawCalls = dev.drawCallCount();
    // Temporaries dropped at the end of the frame still have storage on the device, which is freed
    // here by id.
    for (std::uint64_t dropped : RenderTexture::EndFrameTemporaries()) {
        dev.ReleaseRenderTarget(dropped);
    }
}

}  // namespace canopy
