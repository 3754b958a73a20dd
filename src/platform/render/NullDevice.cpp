#include "platform/render/NullDevice.h"

#include "platform/render/Texture2D.h"

namespace canopy {

void NullDevice::BeginFrame(int width, int height, Color clearColor) {
    draws_.clear();
    drawCalls_ = 0;
    pass_ = -1;
    width_ = width;
    height_ = height;
    clear_ = clearColor;
}

void NullDevice::SetViewProjection(const Affine2D& toClip) {
    projection_ = toClip;
    ++pass_;
}

void NullDevice::Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) {
    ++drawCalls_;
    DrawRecord record;
    record.texture = run.texture;
    record.material = run.material;
    record.textureName = run.texture ? run.texture->name : std::string();
    record.sortingLayer = run.sortingLayer;
    record.quadCount = run.quadCount;
    record.vertices.assign(vertices.begin(), vertices.end());
    record.viewProjection = projection_;
    record.pass = pass_;
    draws_.push_back(std::move(record));
}

}  // namespace canopy
