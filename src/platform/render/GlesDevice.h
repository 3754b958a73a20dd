#pragma once
// The OpenGL ES 3.0 device (the subset WebGL2 also has). Needs a current GL ES 3 context when made
// and for as long as it draws; the window or offscreen context that made the context owns the
// device and destroys it first. Textures are uploaded on first use and re-uploaded when their
// version changes; their GL objects die with the device.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/RenderDevice.h"

namespace canopy {

class GlesDevice final : public RenderDevice {
public:
    GlesDevice();
    ~GlesDevice() override;
    GlesDevice(const GlesDevice&) = delete;
    GlesDevice& operator=(const GlesDevice&) = delete;

    void BeginFrame(int width, int height, Color clearColor) override;
    void SetViewProjection(const Affine2D& toClip) override;
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override;
    void EndFrame() override;
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override;

private:
    struct GpuTexture {
        unsigned int name = 0;
        std::uint32_t version = 0;
    };
    unsigned int TextureFor(const Texture2D& texture);
    void EnsureIndexCapacity(std::size_t quads);

    unsigned int program_ = 0;
    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
    unsigned int ibo_ = 0;
    int uProjection_ = -1;
    int uTint_ = -1;
    int uTexture_ = -1;
    std::size_t indexQuads_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
};

}  // namespace canopy
