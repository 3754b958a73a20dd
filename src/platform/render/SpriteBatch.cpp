#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

// Sort key, most significant first: layer (6 bits), order in layer (16 bits, offset so negative
// orders sort first), texture/material bucket (18 bits), submission index (24 bits).
constexpr int kLayerBits = 6;
constexpr int kOrderBits = 16;
constexpr int kBucketBits = 18;
constexpr int kIndexBits = 24;
static_assert(kLayerBits + kOrderBits + kBucketBits + kIndexBits == 64);

std::uint64_t MakeKey(int layer, int order, std::uint32_t bucket, std::size_t index) {
    const auto l = static_cast<std::uint64_t>(std::clamp(layer, 0, (1 << kLayerBits) - 1));
    const auto o = static_cast<std::uint64_t>(std::clamp(order + 32768, 0, (1 << kOrderBits) - 1));
    return (l << (kOrderBits + kBucketBits + kIndexBits)) | (o << (kBucketBits + kIndexBits)) |
           (static_cast<std::uint64_t>(bucket) << kIndexBits) | static_cast<std::uint64_t>(index);
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void SpriteBatch::Clear() {
    quads_.clear();
    keys_.clear();
    buckets_.clear();
    groupBuckets_.clear();
    lastBucket_ = kNoGroup;
}

std::uint32_t SpriteBatch::BeginGroup() {
    groupBuckets_.push_back(kNoGroup);
    return static_cast<std::uint32_t>(groupBuckets_.size() - 1);
}

std::uint32_t SpriteBatch::BucketOf(const Texture2D* texture, const Material* material) {
    // Scenes use a handful of textures per frame; the last hit and a short scan beat a hash map.
    if (lastBucket_ != kNoGroup && buckets_[lastBucket_].texture == texture &&
        buckets_[lastBucket_].material == material) {
        return lastBucket_;
    }
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        if (buckets_[i].texture == texture && buckets_[i].material == material) {
            lastBucket_ = static_cast<std::uint32_t>(i);
            return lastBucket_;
        }
    }
    if (buckets_.size() >= (1u << kBucketBits)) {
        throw std::length_error("too many textures in one frame");
    }
    buckets_.push_back({texture, material});
    lastBucket_ = static_cast<std::uint32_t>(buckets_.size() - 1);
    return lastBucket_;
}

void SpriteBatch::Submit(const QuadDraw& quad, std::uint32_t group) {
    if (quads_.size() >= (std::size_t{1} << kIndexBits)) {
        throw std::length_error("too many quads in one frame");
    }
    std::uint32_t bucket = BucketOf(quad.texture, quad.material);
    if (group != kNoGroup) {
        if (group >= groupBuckets_.size()) {
            throw std::out_of_range("sprite batch group was not opened in this frame");
        }
        if (groupBuckets_[group] == kNoGroup) {
            groupBuckets_[group] = bucket;
        }
        bucket = groupBuckets_[group];
    }
    keys_.push_back(MakeKey(quad.sortingLayer, quad.sortingOrder, bucket, quads_.size()));
    quads_.push_back(quad);
}

void SpriteBatch::SubmitSprite(const Sprite& sprite, const Affine2D& world, Color color, int sortingLayer,
                               int sortingOrder, bool flipX, bool flipY, std::uint32_t group,
                               const Material* material) {
    const Vector2 size = sprite.worldSize();
    const Vector2 pivot = sprite.pivot();
    float x0 = -pivot.x * size.x;
    float x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y;
    float y1 = (1 - pivot.y) * size.y;
    // Mirroring swaps the texture coordinates and reflects the outline about the pivot.
    Vector2 uv0 = sprite.uvMin();
    Vector2 uv1 = sprite.uvMax();
    if (flipX) {
        std::swap(uv0.x, uv1.x);
        x0 = -x0;
        x1 = -x1;
        std::swap(x0, x1);
    }
    if (flipY) {
        std::swap(uv0.y, uv1.y);
        y0 = -y0;
        y1 = -y1;
        std::swap(y0, y1);
    }
    QuadDraw q;
    q.texture = sprite.texture().get();
    q.material = material;
    const Vector3 c0 = world.Apply({x0, y0, 0});
    const Vector3 c1 = world.Apply({x1, y0, 0});
    const Vector3 c2 = world.Apply({x1, y1, 0});
    const Vector3 c3 = world.Apply({x0, y1, 0});
    q.corners[0] = {c0.x, c0.y};
    q.corners[1] = {c1.x, c1.y};
    q.corners[2] = {c2.x, c2.y};
    q.corners[3] = {c3.x, c3.y};
    q.uvMin = uv0;
    q.uvMax = uv1;
    q.color = color;
    q.sortingLayer = sortingLayer;
    q.sortingOrder = sortingOrder;
    Submit(q, group);
}

void SpriteBatch::Build(std::vector<SpriteVertex>& vertices, std::vector<SpriteBatchRun>& runs) {
    vertices.clear();
    runs.clear();
    std::sort(keys_.begin(), keys_.end());
    vertices.resize(keys_.size() * 4);
    constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
    const Texture2D* white = Texture2D::whiteTexture().get();
    const Material* defaultMaterial = Material::defaultSprite().get();
    SpriteVertex* out = vertices.data();
    for (std::size_t n = 0; n < keys_.size(); ++n) {
        const QuadDraw& q = quads_[static_cast<std::size_t>(keys_[n] & kIndexMask)];
        const Texture2D* texture = q.texture ? q.texture : white;
        const Material* material = q.material ? q.material : defaultMaterial;
        // Neighbours in draw order that share texture and material merge, across layers too.
        if (runs.empty() || runs.back().texture != texture || runs.back().material != material) {
            runs.push_back({texture, material, q.sortingLayer, static_cast<std::uint32_t>(n), 0});
        }
        ++runs.back().quadCount;
        const std::uint8_t r = ToByte(q.color.r), g = ToByte(q.color.g), b = ToByte(q.color.b),
                           a = ToByte(q.color.a);
        const float u[4] = {q.uvMin.x, q.uvMax.x, q.uvMax.x, q.uvMin.x};
        const float v[4] = {q.uvMin.y, q.uvMin.y, q.uvMax.y, q.uvMax.y};
        for (int k = 0; k < 4; ++k) {
            *out++ = {q.corners[k].x, q.corners[k].y, u[k], v[k], r, g, b, a};
        }
    }
}

}  // namespace canopy
