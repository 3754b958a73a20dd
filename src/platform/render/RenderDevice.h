#pragma once
// The seam between the renderer and a graphics API. The render system calls, per frame:
//   BeginFrame(width, height, clear colour)
//   for each pass (the camera's world, then the user interface):
//     SetViewProjection(world-to-clip), Draw(run, vertices) per batch run
//   EndFrame()
// GlesDevice draws with OpenGL ES 3.0; NullDevice records the calls for tests that need no pixels.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Color.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteBatch.h"

namespace canopy {

class Texture2D;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual void BeginFrame(int width, int height, Color clearColor) = 0;
    // The map from drawing coordinates (world units, or pixels for the UI) to clip space [-1, 1].
    virtual void SetViewProjection(const Affine2D& toClip) = 0;
    // Draws `run.quadCount` quads; `vertices` holds exactly their 4 vertices each.
    virtual void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) = 0;
    virtual void EndFrame() = 0;
    // The pixels of the frame drawn since the last BeginFrame (before the window presents it), or
    // nullptr when the device keeps no pixels.
    [[nodiscard]] virtual std::shared_ptr<Texture2D> ReadPixels() = 0;

    // Draw calls issued since the last BeginFrame.
    [[nodiscard]] int drawCallCount() const { return drawCalls_; }

protected:
    int drawCalls_ = 0;
};

}  // namespace canopy
