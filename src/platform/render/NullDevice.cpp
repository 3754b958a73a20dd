/*
 * Turns the calls of one frame into records that can be read back. BeginFrame resets the frame's
 * state; SetRenderTarget, SetViewProjection and BlitPass then keep the current target, projection
 * and pass number up to date, and Record stamps them on each draw. Draw and DrawRuns both take a
 * vertex store from NextStore and point their records into it, so a store in use must stay
 * untouched until the next BeginFrame.
 */
#include "platform/render/NullDevice.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace canopy {

void NullDevice::BeginFrame(int width, int height, std::optional<Color> clear) {
    // The last frame's records become the spares; spares it left unused (seldom any) join them.
    draws_.swap(spareDraws_);
    // After the swap draws_ holds just the unused spares; they are moved out before the clear,
    // which would otherwise free their storage.
    for (DrawRecord& record : draws_) {
        spareDraws_.push_back(std::move(record));
    }
    draws_.clear();
    storesUsed_ = 0;
    blits_.clear();
    drawCalls_ = 0;
    // SetViewProjection adds one, so starting from -1 numbers the frame's first pass 0.
    pass_ = -1;
    target_ = 0;
    width_ = width;
    height_ = height;
    clear_ = clear;
}

void NullDevice::SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) {
    (void)clear;
    target_ = target.isScreen() ? 0 : target.id();
}

void NullDevice::SetViewProjection(const Affine2D& toClip) {
    projection_ = toClip;
    ++pass_;
}

std::vector<SpriteVertex>& NullDevice::NextStore() {
    if (storesUsed_ == stores_.size()) {
        stores_.emplace_back();
    }
    return stores_[storesUsed_++];
}

void NullDevice::Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) {
    std::vector<SpriteVertex>& store = NextStore();
    store.assign(vertices.begin(), vertices.end());
    Record(run, store);
}

void NullDevice::DrawRuns(std::span<const SpriteBatchRun> runs, std::vector<SpriteVertex>& vertices) {
    std::vector<SpriteVertex>& store = NextStore();
    // From here the batch lives in the store and `vertices` holds an older buffer or nothing, so
    // the runs are cut from the store: firstQuad 3 with quadCount 2 gives vertices 12 to 19.
    store.swap(vertices);
    for (const SpriteBatchRun& run : runs) {
        Record(run, std::span<const SpriteVertex>(store.data() + static_cast<std::size_t>(run.firstQuad) * 4,
                                                  static_cast<std::size_t>(run.quadCount) * 4));
    }
}

void NullDevice::Record(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) {
    ++drawCalls_;
    if (spareDraws_.empty()) {
        draws_.emplace_back();
    } else {
        draws_.push_back(std::move(spareDraws_.back()));
        spareDraws_.pop_back();
    }
    // Every field is set: the record may be one of an earlier frame.
    DrawRecord& record = draws_.back();
    record.texture = run.texture;
    record.material = run.material;
    if (run.texture != nullptr) {
        record.textureName = run.texture->name;
    } else {
        record.textureName.clear();
    }
    record.sortingLayer = run.sortingLayer;
    record.quadCount = run.quadCount;
    record.vertices = vertices;
    record.viewProjection = projection_;
    record.pass = pass_;
    record.target = target_;
}

bool NullDevice::SupportsShader(const Shader& shader) {
    ++shaderQueries_;
    return rejected_.find(shader.name()) == rejected_.end();
}

void NullDevice::BlitPass(const RenderTexture& source, const RenderTexture& destination,
                          const Material* material, int pass) {
    ++drawCalls_;
    target_ = destination.isScreen() ? 0 : destination.id();
    BlitRecord record{source.id(), target_, destination.width(), destination.height(), pass, std::nullopt};
    // The copy has its own property maps, so later Set calls on the material leave the record
    // alone; the textures themselves stay shared.
    if (material != nullptr) {
        record.material = *material;
    }
    blits_.push_back(std::move(record));
}

}  // namespace canopy
