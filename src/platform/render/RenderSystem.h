#pragma once
// Draws the frame at the engine's render point: the world through the camera on "Main Camera"
// (cleared to its background colour), then every overlay (the user interface) in the order they
// were added, each in screen pixels. Without a camera the frame is cleared to black and only the
// overlays draw.
//
// Image effects: when enabled behaviours on the camera's object override OnRenderImage, the world
// is drawn into a screen-sized temporary instead, and each effect in component order reads the
// previous image and writes the next; the last one writes the screen. An effect that writes nothing
// into its destination (no material on this device, say) passes the picture on unchanged. The
// interface draws on top, untouched by the effects. The last effect's image covers the whole
// screen, so the screen itself is not cleared then. Temporaries are taken back after the frame.
// Each frame sets the shader global "_Time" to the game time.
//
// Drawing goes to the attached device: a window's or offscreen context's GlesDevice, or, when none
// is attached, a NullDevice that records the calls (so every engine renders, and tests can look).
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

class Behaviour;
class GameObject;
class RenderTexture;
class Renderer;
class Texture2D;

// Something drawn after the world in screen pixels (origin bottom-left), e.g. the UI.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(SpriteBatch& batch, int screenWidth, int screenHeight) = 0;
    // True for an object whose whole subtree this overlay draws (a canvas): the world pass leaves
    // the renderers there to it.
    [[nodiscard]] virtual bool DrawsTree(const GameObject& object) const {
        (void)object;
        return false;
    }
};

class RenderSystem final : public EngineSystem {
public:
    struct FrameStats {
        int drawCalls = 0;
        int worldDrawCalls = 0;
        std::size_t quads = 0;
    };

    RenderSystem() : EngineSystem({FramePhase::Render}) {}
    void Render();
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        (void)deltaTime;
        Render();
    }

    // Draw to `device` from the next frame on (not owned); nullptr goes back to the null device.
    void AttachDevice(RenderDevice* device) { device_ = device; }
    // Off: frames are simulated but nothing is submitted or drawn (headless runs nobody watches,
    // benchmarks of the game's logic). On by default.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    [[nodiscard]] bool drawing() const { return drawing_; }
    [[nodiscard]] RenderDevice& device() { return device_ ? *device_ : nullDevice_; }
    // The built-in recording device (what draws when nothing is attached).
    [[nodiscard]] NullDevice& nullDevice() { return nullDevice_; }

    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    [[nodiscard]] const FrameStats& lastFrame() const { return stats_; }
    // The pixels of the last rendered frame (read before the window presents it); nullptr on a
    // device without pixels.
    [[nodiscard]] std::shared_ptr<Texture2D> ReadFrame() { return device().ReadPixels(); }

    // Hands every enabled renderer on an active object of the live scenes to `batch`, in hierarchy
    // order, except those in subtrees an overlay draws. A renderer that throws is logged and
    // skipped for this frame.
    //
    // The renderers come from the list they put themselves on while enabled and active; their
    // hierarchy order is worked out again only after the list, the hierarchy or the overlays
    // change.
    void SubmitWorld(SpriteBatch& batch) const;

    // Called by Renderer as it is enabled and disabled.
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    // For an overlay whose answer to DrawsTree changed (a canvas switched on or off).
    void InvalidateWorldOrder() { orderValid_ = false; }

private:
    // Builds batch_ into the vertex storage of the frame's pass `pass` (0 the world, then one for
    // each overlay) and draws it.
    void DrawBatch(RenderDevice& device, const Affine2D& toClip, std::size_t pass);
    // The enabled behaviours on the camera's object that post-process its image, in order.
    void CollectImageEffects(const GameObject& cameraObject);
    void RunImageEffects(RenderDevice& device, RenderTexture& world, RenderTexture& screen);
    void UpdateWorldOrder() const;

    NullDevice nullDevice_;
    RenderDevice* device_ = nullptr;
    bool drawing_ = true;
    std::vector<RenderOverlay*> overlays_;
    std::vector<RenderOverlay*> overlaysDrawing_;  // storage for the copy Render walks
    SpriteBatch batch_;
    // Each pass keeps its own vertex storage, so a frame like the last one finds every vector at
    // about the size it needs (a device may trade it for storage it kept from that pass).
    std::vector<std::vector<SpriteVertex>> passVertices_;
    std::vector<SpriteBatchRun> runs_;
    std::vector<Behaviour*> effects_;
    // The behaviours on the camera's object that may post-process an image, enabled or not, as of
    // effectsVersion_ (the hierarchy version, which a change of components moves too).
    std::vector<Behaviour*> effectCandidates_;
    const GameObject* effectsObject_ = nullptr;
    std::uint64_t effectsVersion_ = 0;
    std::unique_ptr<RenderTexture> screen_;
    FrameStats stats_;
    std::unordered_set<const Component*> renderers_;
    // The listed renderers in hierarchy order (nullptr where one left since it was worked out).
    mutable std::vector<Renderer*> worldOrder_;
    mutable bool orderValid_ = false;
    mutable bool submitting_ = false;  // SubmitWorld is walking worldOrder_
    mutable std::uint64_t orderVersion_ = 0;
    mutable const void* orderEngine_ = nullptr;
};

}  // namespace canopy
