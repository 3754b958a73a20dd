#pragma once
// An image the device can draw into: the camera's output handed to Behaviour::OnRenderImage, and
// temporary targets for full-screen effects. Like Texture2D, the GPU side (a framebuffer) belongs to
// the device and is made on first use; this object is the identity and the size.
//
// Temporary targets come from a pool keyed by size so effects that ask every frame reuse them.
#include <cstdint>
#include <memory>
#include <vector>

namespace canopy {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // A pooled target of this size; give it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height);
    static void ReleaseTemporary(RenderTexture* texture);
    // Number of pooled targets not handed out (the pool keeps them for reuse).
    [[nodiscard]] static std::size_t idleTemporaryCount();

private:
    int width_;
    int height_;
    std::uint64_t id_;
};

}  // namespace canopy
