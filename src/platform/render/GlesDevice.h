#pragma once
// The OpenGL ES 3.0 device (the subset WebGL2 also has). Needs a current GL ES 3 context when made
// and for as long as it draws; the window or offscreen context that made the context owns the
// device and destroys it first. Textures are uploaded on first use and re-uploaded when their
// version changes; their GL objects die with the device. Render textures get a framebuffer with a
// colour texture on first use; full-screen shaders are compiled the first time a device is asked
// about them and kept (or kept refused) for the device's life.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace canopy {

class GlesDevice final : public RenderDevice {
public:
    GlesDevice();
    ~GlesDevice() override;
    GlesDevice(const GlesDevice&) = delete;
    GlesDevice& operator=(const GlesDevice&) = delete;

    void BeginFrame(int width, int height, std::optional<Color> clear) override;
    void SetViewProjection(const Affine2D& toClip) override;
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override;
    void EndFrame() override;
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override;
    void SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) override;
    [[nodiscard]] bool SupportsShader(const Shader& shader) override;
    void ReleaseRenderTarget(std::uint64_t id) override;
    void Finish() override;

protected:
    void BlitPass(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                  int pass) override;

private:
    struct GpuTarget {
        unsigned int framebuffer = 0;
        unsigned int texture = 0;
        // The filtering the texture was last given (bilinear when made); changed only on a change.
        bool point = false;
    };
    struct Program {
        unsigned int name = 0;
        std::unordered_map<std::string, int> locations;
        int Location(const std::string& uniform);
    };
    struct ShaderPrograms {
        bool supported = false;
        std::vector<Program> passes;
    };
    GpuTarget& TargetFor(const RenderTexture& texture);
    void BindTarget(const RenderTexture& target);
    // Sets the bound texture of `target` to nearest or bilinear filtering unless it already is.
    static void UseFilter(GpuTarget& target, bool point);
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
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    std::unordered_map<std::uint64_t, ShaderPrograms> shaders_;
    Program copy_;
    unsigned int blitVao_ = 0;
};

}  // namespace canopy
