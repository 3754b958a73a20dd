#pragma once
// The seam between the renderer and a graphics API. The render system calls, per frame:
//   BeginFrame(width, height, clear colour)       — the screen is the target
//   SetRenderTarget(camera image, clear colour)   — only when the camera has image effects
//   for each pass (the camera's world, then the user interface):
//     SetViewProjection(world-to-clip), DrawRuns(runs, vertices) — by default Draw(run, its
//     vertices) per batch run
//   Blit(source, destination, material, pass)     — image effects, between the world and the UI
//   EndFrame()
// GlesDevice draws with OpenGL ES 3.0; NullDevice records the calls for tests that need no pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

class Material;
class RenderTexture;
class Shader;
class Texture2D;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // The screen is the target, cleared first when a colour is given (none: the frame will draw
    // over every pixel of it).
    virtual void BeginFrame(int width, int height, std::optional<Color> clear) = 0;
    // Sprite draws from now on go to `target` (ForScreen targets: the visible frame), cleared first
    // when a colour is given.
    virtual void SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) = 0;
    // The map from drawing coordinates (world units, or pixels for the UI) to clip space [-1, 1].
    virtual void SetViewProjection(const Affine2D& toClip) = 0;
    // Draws `run.quadCount` quads; `vertices` holds exactly their 4 vertices each.
    virtual void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) = 0;
    // Draws a pass's batch: each run from its quads' vertices in `vertices` (four a quad, from
    // run.firstQuad). A device that keeps what it drew may take the vector's storage and leave
    // storage of its own in its place, contents unspecified; the caller builds into it afresh. By
    // default each run goes to Draw and `vertices` is left as it was.
    virtual void DrawRuns(std::span<const SpriteBatchRun> runs, std::vector<SpriteVertex>& vertices);
    virtual void EndFrame() = 0;
    // The pixels of the frame drawn since the last BeginFrame (before the window presents it), or
    // nullptr when the device keeps no pixels.
    [[nodiscard]] virtual std::shared_ptr<Texture2D> ReadPixels() = 0;

    // True when every pass of `shader` builds on this device. The answer is kept per shader; a
    // refusal is logged once, with the compiler's message.
    [[nodiscard]] virtual bool SupportsShader(const Shader& shader) = 0;
    // Frees the GPU side of a render texture that no longer exists.
    virtual void ReleaseRenderTarget(std::uint64_t id) = 0;
    // Returns once everything handed to the device so far is drawn: what a profile of the frame's
    // passes times one at a time. Nothing to wait for by default.
    virtual void Finish() {}

    // Draws `source` over the whole of `destination` (which then is the target) through `pass` of
    // the material's shader, every pass in turn for -1; a plain copy without a material or for the
    // sprite shader. Nothing is drawn for a shader the device does not support. The source must be
    // an image, not the screen, and not the destination.
    void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
              int pass);

    // Draw calls issued since the last BeginFrame (blits included).
    [[nodiscard]] int drawCallCount() const { return drawCalls_; }
    // Counts blits into the render texture `id` from now on (0 stops counting): the render system
    // tells an effect that wrote its destination from one that left it alone.
    void WatchWrites(std::uint64_t id) {
        watched_ = id;
        watchedWrites_ = 0;
    }
    [[nodiscard]] int watchedWrites() const { return watchedWrites_; }

protected:
    virtual void BlitPass(const RenderTexture& source, const RenderTexture& destination,
                          const Material* material, int pass) = 0;

    int drawCalls_ = 0;

private:
    std::uint64_t watched_ = 0;
    int watchedWrites_ = 0;
};

}  // namespace canopy
