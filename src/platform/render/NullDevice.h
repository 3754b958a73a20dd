#pragma once
// A device that draws nothing and records every call of the current frame: the texture, material,
// quads and vertices of each draw, the projection and target it was drawn with, and each blit with
// a copy of its material as it stood then. Tests check sorting, batching, geometry and the order of
// image-effect passes on it without a GL context.
//
// A draw's vertices are kept, not copied, where they come as a pass's batch (DrawRuns): the device
// takes that vector and hands back the one the same pass of the last frame gave it. A lone Draw's
// vertices are copied. Either way a record's vertices stay valid until the next BeginFrame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"

namespace canopy {

class NullDevice final : public RenderDevice {
public:
    struct DrawRecord {
        const Texture2D* texture = nullptr;
        const Material* material = nullptr;
        std::string textureName;
        int sortingLayer = 0;
        std::uint32_t quadCount = 0;
        std::span<const SpriteVertex> vertices;  // valid until the next BeginFrame
        Affine2D viewProjection;
        int pass = 0;  // 0 for the first SetViewProjection of the frame (the world), 1 for the next...
        std::uint64_t target = 0;  // the render texture drawn into; 0 for the screen
    };
    struct BlitRecord {
        std::uint64_t source = 0;
        std::uint64_t destination = 0;  // 0 for the screen
        int destinationWidth = 0;
        int destinationHeight = 0;
        int pass = 0;
        std::optional<Material> material;  // none for a plain copy
    };

    void BeginFrame(int width, int height, std::optional<Color> clear) override;
    void SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) override;
    void SetViewProjection(const Affine2D& toClip) override;
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override;
    void DrawRuns(std::span<const SpriteBatchRun> runs, std::vector<SpriteVertex>& vertices) override;
    void EndFrame() override { ++framesEnded_; }
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override { return nullptr; }
    [[nodiscard]] bool SupportsShader(const Shader& shader) override;
    void ReleaseRenderTarget(std::uint64_t id) override { released_.push_back(id); }

    // Shaders by name this device refuses, as a driver without them would.
    void RejectShader(const std::string& name) { rejected_.insert(name); }
    // How many times SupportsShader was asked.
    [[nodiscard]] int shaderQueries() const { return shaderQueries_; }

    [[nodiscard]] const std::vector<DrawRecord>& draws() const { return draws_; }
    [[nodiscard]] const std::vector<BlitRecord>& blits() const { return blits_; }
    [[nodiscard]] const std::vector<std::uint64_t>& releasedTargets() const { return released_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // The colour the frame's screen was cleared to; none when it was not cleared.
    [[nodiscard]] std::optional<Color> clearColor() const { return clear_; }
    [[nodiscard]] int framesEnded() const { return framesEnded_; }

protected:
    void BlitPass(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                  int pass) override;

private:
    void Record(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices);
    // The next vertex store of this frame: the one of the same place in the last frame, or a new one.
    std::vector<SpriteVertex>& NextStore();

    std::vector<DrawRecord> draws_;
    // Records of earlier frames kept for their storage, so a frame like the last allocates nothing.
    std::vector<DrawRecord> spareDraws_;
    // The vertices this frame's records point into, in the order they came (the first
    // storesUsed_), and the stores of earlier frames kept for reuse after them. A store moved with
    // the outer vector keeps its buffer, so the records' views stay valid.
    std::vector<std::vector<SpriteVertex>> stores_;
    std::size_t storesUsed_ = 0;
    std::vector<BlitRecord> blits_;
    std::vector<std::uint64_t> released_;
    std::set<std::string, std::less<>> rejected_;
    Affine2D projection_;
    std::uint64_t target_ = 0;
    int pass_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::optional<Color> clear_;
    int framesEnded_ = 0;
    int shaderQueries_ = 0;
};

}  // namespace canopy
