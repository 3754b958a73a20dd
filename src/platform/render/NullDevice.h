#pragma once
// A device that draws nothing and records every call of the current frame: the texture, material,
// quads and vertices of each draw and the projection it was drawn with. Tests check sorting,
// batching and geometry on it without a GL context.
#include <cstdint>
#include <string>
#include <vector>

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
        std::vector<SpriteVertex> vertices;
        Affine2D viewProjection;
        int pass = 0;  // 0 for the first SetViewProjection of the frame (the world), 1 for the next...
    };

    void BeginFrame(int width, int height, Color clearColor) override;
    void SetViewProjection(const Affine2D& toClip) override;
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override;
    void EndFrame() override { ++framesEnded_; }
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override { return nullptr; }

    [[nodiscard]] const std::vector<DrawRecord>& draws() const { return draws_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Color clearColor() const { return clear_; }
    [[nodiscard]] int framesEnded() const { return framesEnded_; }

private:
    std::vector<DrawRecord> draws_;
    Affine2D projection_;
    int pass_ = -1;
    int width_ = 0;
    int height_ = 0;
    Color clear_;
    int framesEnded_ = 0;
};

}  // namespace canopy
