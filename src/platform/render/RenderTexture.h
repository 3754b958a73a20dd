#pragma once
// An image the device can draw into: the camera's output handed to Behaviour::OnRenderImage, and
// temporary targets for full-screen effects. Like Texture2D, the GPU side (a framebuffer with an
// RGBA8 colour texture, no depth buffer) belongs to the device and is made on first use; this object
// is the identity and the size. One kind of target stands for the screen itself (ForScreen): drawing
// into it draws the visible frame.
//
// Temporary targets come from a pool keyed by size so effects that ask every frame reuse them. The
// render system calls EndFrameTemporaries after each frame: whatever is still handed out then is
// taken back (a forgotten release costs nothing past the frame), and targets nobody asked for in a
// while are dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"

namespace canopy {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // The visible frame of `width` x `height` pixels as a destination.
    [[nodiscard]] static std::unique_ptr<RenderTexture> ForScreen(int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }
    [[nodiscard]] bool isScreen() const { return screen_; }

    // How a blit reads this image as its source (`_MainTex`): Point where it is read texel for
    // texel, which costs a software rasteriser much less than a filtered read.
    FilterMode filterMode = FilterMode::Bilinear;

    // A pooled target of this size; give it back with ReleaseTemporary (or at the frame's end).
    static RenderTexture* GetTemporary(int width, int height);
    static void ReleaseTemporary(RenderTexture* texture);
    // Number of pooled targets not handed out (the pool keeps them for reuse).
    [[nodiscard]] static std::size_t idleTemporaryCount();
    // Number of pooled targets handed out and not yet given back.
    [[nodiscard]] static std::size_t activeTemporaryCount();
    // Frames an idle pooled target is kept before it is dropped.
    static constexpr int kIdleFramesKept = 120;
    // Takes back every handed-out target and drops those idle for more than kIdleFramesKept frames;
    // returns the ids of the dropped ones so the device can free their GPU side.
    static std::vector<std::uint64_t> EndFrameTemporaries();

private:
    int width_;
    int height_;
    std::uint64_t id_;
    bool screen_ = false;
};

}  // namespace canopy
