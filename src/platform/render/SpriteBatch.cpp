#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

// A tint goes into a vertex as one 4-byte store.
static_assert(offsetof(SpriteVertex, a) == offsetof(SpriteVertex, r) + 3);

// Sort key, most significant first: layer (6 bits), order in layer (16 bits, offset so negative
// orders sort first), texture/material bucket (18 bits). Quads with equal keys keep submission order.
constexpr int kLayerBits = 6;
// With the offset of 32768, order -32768 becomes 0 and 32767 becomes 65535, which fills the 16
// bits exactly.
constexpr int kOrderBits = 16;
constexpr int kBucketBits = 18;
constexpr std::size_t kMaxQuads = std::size_t{1} << 24;

// Comparing two keys as plain integers compares layer, then order, then bucket. Layer 1, order 0,
// bucket 2 gives (1 << 34) | (32768 << 18) | 2. The bucket is not clamped here; BucketOf keeps it
// within its bits.
std::uint64_t MakeKey(int layer, int order, std::uint32_t bucket) {
    const auto l = static_cast<std::uint64_t>(std::clamp(layer, 0, (1 << kLayerBits) - 1));
    const auto o = static_cast<std::uint64_t>(std::clamp(order + 32768, 0, (1 << kOrderBits) - 1));
    return (l << (kOrderBits + kBucketBits)) | (o << kBucketBits) | static_cast<std::uint64_t>(bucket);
}

// Rounds half away from zero, as std::lround does, without the library call.
std::uint8_t ToByte(float v) {
    // Clamping first keeps the cast within a byte. For 0.5 the product is 127.5, whole is 127 and
    // the remainder 0.5 rounds up to 128; for 1.0 the remainder is 0, so 255 is not raised
    // further.
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    const auto whole = static_cast<std::uint8_t>(x);
    return static_cast<std::uint8_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// Equal bits give equal tint bytes (and -0 against 0 or a NaN costs only a conversion).
inline bool SameBits(Color x, Color y) {
    return std::memcmp(&x, &y, sizeof(Color)) == 0;
}

// One quad's four vertices, copied in a few moves rather than a library call.
inline void CopyQuad(SpriteVertex* to, const SpriteVertex* from) {
    std::memcpy(to, from, 4 * sizeof(SpriteVertex));
}

}  // namespace

void SpriteBatch::Clear() {
    quadCount_ = 0;
    buckets_.clear();
    groupBuckets_.clear();
    lastBucket_ = kNoGroup;
    lastGroup_ = kNoGroup;
    slotKeys_.clear();
    slotCounts_.clear();
    slotLayers_.clear();
    slotGrouped_.clear();
    std::fill(slotTable_.begin(), slotTable_.end(), 0u);
    lastSlot_ = kNoGroup;
    anyGrouped_ = false;
    hasView_ = false;
    // The key cache holds this frame's slots and buckets: a new frame number empties it at once.
    if (++frame_ == 0) {
        for (KeyCacheEntry& e : keyCache_) {
            e.frame = 0;
        }
        frame_ = 1;
    }
}

void SpriteBatch::GrowSlotTable() {
    // The size starts at 64 and doubles, so it stays a power of two and size - 1 works as a mask.
    slotTable_.assign(std::max<std::size_t>(64, slotTable_.size() * 2), 0u);
    const std::size_t mask = slotTable_.size() - 1;
    for (std::size_t slot = 0; slot < slotKeys_.size(); ++slot) {
        // This must be the same hash and probe step as in SlotOf, or existing keys would not be
        // found again. The keys are distinct, so the first empty cell will do and no comparison is
        // needed.
        std::size_t at = static_cast<std::size_t>((slotKeys_[slot] * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        while (slotTable_[at] != 0) {
            at = (at + 1) & mask;
        }
        slotTable_[at] = static_cast<std::uint32_t>(slot + 1);
    }
}

std::uint32_t SpriteBatch::SlotOf(std::uint64_t key, int sortingLayer) {
    // Runs of quads with one key are the rule (a sprite crowd, a text's glyphs).
    if (lastSlot_ != kNoGroup && lastKey_ == key) {
        return lastSlot_;
    }
    // Keeps the table at most half full, so a probe always reaches an empty cell and ends. With 64
    // cells the 33rd key triggers growth, since 33 * 2 is over 64. It happens before probing
    // because growth moves the cells.
    if (slotTable_.empty() || (slotKeys_.size() + 1) * 2 > slotTable_.size()) {
        GrowSlotTable();
    }
    const std::size_t mask = slotTable_.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    while (slotTable_[at] != 0 && slotKeys_[slotTable_[at] - 1] != key) {
        at = (at + 1) & mask;
    }
    // An empty cell means the key is new this frame. The four slot vectors grow together so that
    // one index serves them all, and the cell stores that index plus one because 0 marks an empty
    // cell.
    if (slotTable_[at] == 0) {
        slotKeys_.push_back(key);
        slotCounts_.push_back(0);
        slotLayers_.push_back(sortingLayer);
        slotGrouped_.push_back(0);
        slotTable_[at] = static_cast<std::uint32_t>(slotKeys_.size());
    }
    lastKey_ = key;
    lastSlot_ = slotTable_[at] - 1;
    return lastSlot_;
}

// The group has no bucket yet; its first quad sets it in FindGrouped.
std::uint32_t SpriteBatch::BeginGroup() {
    groupBuckets_.push_back(kNoGroup);
    return static_cast<std::uint32_t>(groupBuckets_.size() - 1);
}

// Buckets are numbered in the order they are first seen, so among equal layers and orders the
// texture used first is drawn first. Null pointers are compared as they are; Build replaces them
// with the defaults.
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
    // A larger index would spill into the order bits of the key and disturb the draw order.
    if (buckets_.size() >= (1u << kBucketBits)) {
        throw std::length_error("too many textures in one frame");
    }
    buckets_.push_back({texture, material});
    lastBucket_ = static_cast<std::uint32_t>(buckets_.size() - 1);
    return lastBucket_;
}

void SpriteBatch::GrowQuads() {
    if (quadCount_ >= kMaxQuads) {
        throw std::length_error("too many quads in one frame");
    }
    const std::size_t capacity = std::min(kMaxQuads, std::max<std::size_t>(256, quadCapacity_ * 2));
    std::unique_ptr<SpriteVertex[]> vertices(new SpriteVertex[capacity * 4]);
    std::unique_ptr<QuadSort[]> sorts(new QuadSort[capacity]);
    std::copy(staged_.get(), staged_.get() + quadCount_ * 4, vertices.get());
    std::copy(sorts_.get(), sorts_.get() + quadCount_, sorts.get());
    staged_ = std::move(vertices);
    sorts_ = std::move(sorts);
    quadCapacity_ = capacity;
}

// Overwrites whatever shared this cache cell. Losing an entry costs only a repeated lookup, as its
// slot and bucket stay in their own tables.
void SpriteBatch::FindLoose(KeyCacheEntry& entry, const Texture2D* texture, const Material* material,
                            int sortingLayer, int sortingOrder) {
    const std::uint32_t own = BucketOf(texture, material);
    const std::uint32_t slot = SlotOf(MakeKey(sortingLayer, sortingOrder, own), sortingLayer);
    entry = {texture, material, sortingLayer, sortingOrder, slot, own, frame_};
}

std::uint32_t SpriteBatch::FindGrouped(std::uint32_t own, int sortingLayer, int sortingOrder,
                                       std::uint32_t group) {
    if (group >= groupBuckets_.size()) {
        throw std::out_of_range("sprite batch group was not opened in this frame");
    }
    if (groupBuckets_[group] == kNoGroup) {
        groupBuckets_[group] = own;
    }
    const std::uint32_t slot =
        SlotOf(MakeKey(sortingLayer, sortingOrder, groupBuckets_[group]), sortingLayer);
    slotGrouped_[slot] = 1;
    anyGrouped_ = true;
    lastGroup_ = group;
    lastGroupLayer_ = sortingLayer;
    lastGroupOrder_ = sortingOrder;
    lastGroupSlot_ = slot;
    return slot;
}

void SpriteBatch::SetTint(Color color) {
    lastColor_ = color;
    const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::memcpy(&lastRgba_, bytes, sizeof bytes);
}

// Inline in both entry points: the common quad (a loose one whose key this frame has seen, or the
// next of a group on its last layer and order, in the last tint) costs a hash or a compare and its
// stores; everything else is out of line.
inline void SpriteBatch::KeyOf(const Texture2D* texture, const Material* material, int sortingLayer,
                               int sortingOrder, std::uint32_t group, std::uint32_t& slot,
                               std::uint32_t& own) {
    if (group == kNoGroup) {
        const auto t = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(texture));
        const auto m = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(material));
        const std::uint64_t h =
            (t ^ (m << 7) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sortingOrder)) << 17) ^
             static_cast<std::uint64_t>(static_cast<std::uint32_t>(sortingLayer))) *
            0x9E3779B97F4A7C15ull;
        KeyCacheEntry& e = keyCache_[h >> 58];
        if (!(e.frame == frame_ && e.texture == texture && e.material == material &&
              e.sortingLayer == sortingLayer && e.sortingOrder == sortingOrder)) {
            FindLoose(e, texture, material, sortingLayer, sortingOrder);
        }
        slot = e.slot;
        own = e.bucket;
    } else {
        own = lastBucket_ != kNoGroup && buckets_[lastBucket_].texture == texture &&
                      buckets_[lastBucket_].material == material
                  ? lastBucket_
                  : BucketOf(texture, material);
        slot = group == lastGroup_ && sortingLayer == lastGroupLayer_ && sortingOrder == lastGroupOrder_
                   ? lastGroupSlot_
                   : FindGrouped(own, sortingLayer, sortingOrder, group);
    }
}

inline SpriteVertex* SpriteBatch::StageKeyed(const Texture2D* texture, const Material* material,
                                             int sortingLayer, int sortingOrder, std::uint32_t group) {
    if (quadCount_ == quadCapacity_) {
        GrowQuads();
    }
    std::uint32_t slot;
    std::uint32_t own;
    KeyOf(texture, material, sortingLayer, sortingOrder, group, slot, own);
    ++slotCounts_[slot];
    sorts_[quadCount_] = {slot, own, sortingLayer};
    SpriteVertex* v = staged_.get() + quadCount_ * 4;
    ++quadCount_;
    return v;
}

inline SpriteVertex* SpriteBatch::Stage(const Texture2D* texture, const Material* material, Color color,
                                        int sortingLayer, int sortingOrder, std::uint32_t group) {
    SpriteVertex* v = StageKeyed(texture, material, sortingLayer, sortingOrder, group);
    // Most quads of a frame share a tint (white, or one text colour).
    if (!SameBits(color, lastColor_)) {
        SetTint(color);
    }
    for (int k = 0; k < 4; ++k) {
        std::memcpy(&v[k].r, &lastRgba_, sizeof lastRgba_);
    }
    return v;
}

namespace {

// Positions and texture coordinates of a staged quad, corners in QuadDraw's order.
inline void PlaceStaged(SpriteVertex* v, const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax) {
    v[0].x = corners[0].x;
    v[0].y = corners[0].y;
    v[1].x = corners[1].x;
    v[1].y = corners[1].y;
    v[2].x = corners[2].x;
    v[2].y = corners[2].y;
    v[3].x = corners[3].x;
    v[3].y = corners[3].y;
    v[0].u = uvMin.x;
    v[0].v = uvMin.y;
    v[1].u = uvMax.x;
    v[1].v = uvMin.y;
    v[2].u = uvMax.x;
    v[2].v = uvMax.y;
    v[3].u = uvMin.x;
    v[3].v = uvMax.y;
}

}  // namespace

void SpriteBatch::Submit(const QuadDraw& quad, std::uint32_t group) {
    SpriteVertex* v =
        Stage(quad.texture, quad.material, quad.color, quad.sortingLayer, quad.sortingOrder, group);
    PlaceStaged(v, quad.corners, quad.uvMin, quad.uvMax);
}

namespace {

// The outline of `sprite` about its pivot, in its own units, and its texture coordinates, both
// mirrored as asked: mirroring swaps the texture coordinates and reflects the outline about the pivot.
struct SpriteFrame {
    float x0, y0, x1, y1;
    Vector2 uv0, uv1;
};

inline SpriteFrame FrameOf(const Sprite& sprite, bool flipX, bool flipY) {
    const Vector2 size = sprite.worldSize();
    const Vector2 pivot = sprite.pivot();
    SpriteFrame f{-pivot.x * size.x,      -pivot.y * size.y, (1 - pivot.x) * size.x,
                  (1 - pivot.y) * size.y, sprite.uvMin(),    sprite.uvMax()};
    if (flipX) {
        std::swap(f.uv0.x, f.uv1.x);
        f.x0 = -f.x0;
        f.x1 = -f.x1;
        std::swap(f.x0, f.x1);
    }
    if (flipY) {
        std::swap(f.uv0.y, f.uv1.y);
        f.y0 = -f.y0;
        f.y1 = -f.y1;
        std::swap(f.y0, f.y1);
    }
    return f;
}

}  // namespace

SpriteBatch::SpriteOutline SpriteBatch::OutlineOf(const Sprite& sprite, bool flipX, bool flipY) {
    const SpriteFrame f = FrameOf(sprite, flipX, flipY);
    return {f.x0, f.y0, f.x1, f.y1, f.uv0, f.uv1};
}

void SpriteBatch::SubmitCorners(const Texture2D* texture, const Material* material, Color color,
                                int sortingLayer, int sortingOrder, const Vector2 (&corners)[4],
                                Vector2 uvMin, Vector2 uvMax, std::uint32_t group) {
    PlaceStaged(Stage(texture, material, color, sortingLayer, sortingOrder, group), corners, uvMin, uvMax);
}

void SpriteBatch::SpriteQuad(const Sprite& sprite, const Affine2D& world, Color color, bool flipX, bool flipY,
                             SpriteVertex (&quad)[4]) {
    const SpriteFrame f = FrameOf(sprite, flipX, flipY);
    Vector2 corners[4];
    PlaceCorners(corners, world, f.x0, f.y0, f.x1, f.y1);
    PlaceStaged(quad, corners, f.uv0, f.uv1);
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (SpriteVertex& v : quad) {
        std::memcpy(&v.r, rgba, sizeof rgba);
    }
}

void SpriteBatch::SetView(const std::optional<Rect>& view) {
    hasView_ = view.has_value();
    if (view) {
        viewX0_ = view->xMin();
        viewY0_ = view->yMin();
        viewX1_ = view->xMax();
        viewY1_ = view->yMax();
    }
}

void SpriteBatch::SubmitOutside(const Texture2D* texture, const Material* material, int sortingLayer,
                                int sortingOrder, std::uint32_t group) {
    if (group == kNoGroup) {
        // Of a loose quad only its texture's first sight counts (a slot with no quads draws nothing).
        if (!(lastBucket_ != kNoGroup && buckets_[lastBucket_].texture == texture &&
              buckets_[lastBucket_].material == material)) {
            (void)BucketOf(texture, material);
        }
        return;
    }
    std::uint32_t slot;
    std::uint32_t own;
    KeyOf(texture, material, sortingLayer, sortingOrder, group, slot, own);
}

void SpriteBatch::SubmitQuad(const Texture2D* texture, const Material* material, int sortingLayer,
                             int sortingOrder, const SpriteVertex* quad, std::uint32_t group) {
    CopyQuad(StageKeyed(texture, material, sortingLayer, sortingOrder, group), quad);
}

void SpriteBatch::SubmitSprite(const Sprite& sprite, const Affine2D& world, Color color, int sortingLayer,
                               int sortingOrder, bool flipX, bool flipY, std::uint32_t group,
                               const Material* material, const std::optional<Rect>& clip) {
    const SpriteFrame f = FrameOf(sprite, flipX, flipY);
    Vector2 corners[4];
    PlaceCorners(corners, world, f.x0, f.y0, f.x1, f.y1);
    if (clip) {
        QuadDraw q;
        std::copy(corners, corners + 4, q.corners);
        q.texture = sprite.texture().get();
        q.material = material;
        q.uvMin = f.uv0;
        q.uvMax = f.uv1;
        q.color = color;
        q.sortingLayer = sortingLayer;
        q.sortingOrder = sortingOrder;
        SubmitClipped(q, clip, group);
        return;
    }
    SpriteVertex* v = Stage(sprite.texture().get(), material, color, sortingLayer, sortingOrder, group);
    PlaceStaged(v, corners, f.uv0, f.uv1);
}

void SpriteBatch::SubmitClipped(const QuadDraw& quad, const std::optional<Rect>& clipRect,
                                std::uint32_t group) {
    if (!clipRect) {
        Submit(quad, group);
        return;
    }
    QuadDraw cut;
    if (CutToClip(quad, clipRect, cut)) {
        Submit(cut, group);
    }
}

bool SpriteBatch::CutToClip(const QuadDraw& quad, const std::optional<Rect>& clipRect, QuadDraw& out) {
    out = quad;
    if (!clipRect) {
        return true;
    }
    const Rect& clip = *clipRect;
    const Vector2* c = quad.corners;
    const bool axisAligned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    if (!axisAligned) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ExtentOf(quad.corners, x0, y0, x1, y1);
        return x1 > clip.xMin() && x0 < clip.xMax() && y1 > clip.yMin() && y0 < clip.yMax();
    }
    // Corner 0 carries uvMin and corner 2 uvMax; a mirrored quad has x1 < x0, so cut in the quad's
    // own parameter (0 at corner 0, 1 at corner 2) rather than in left/right terms.
    const float x0 = c[0].x, x1 = c[2].x, y0 = c[0].y, y1 = c[2].y;
    if (x0 == x1 || y0 == y1) {
        return false;
    }
    auto cut = [](float a, float b, float lo, float hi, float& ta, float& tb) {
        const float l = std::max(std::min(a, b), lo);
        const float h = std::min(std::max(a, b), hi);
        if (l >= h) {
            return false;
        }
        const float na = a < b ? l : h;
        const float nb = a < b ? h : l;
        ta = (na - a) / (b - a);
        tb = (nb - a) / (b - a);
        return true;
    };
    float tx0 = 0, tx1 = 1, ty0 = 0, ty1 = 1;
    if (!cut(x0, x1, clip.xMin(), clip.xMax(), tx0, tx1) ||
        !cut(y0, y1, clip.yMin(), clip.yMax(), ty0, ty1)) {
        return false;
    }
    const float nx0 = x0 + (x1 - x0) * tx0, nx1 = x0 + (x1 - x0) * tx1;
    const float ny0 = y0 + (y1 - y0) * ty0, ny1 = y0 + (y1 - y0) * ty1;
    out.corners[0] = {nx0, ny0};
    out.corners[1] = {nx1, ny0};
    out.corners[2] = {nx1, ny1};
    out.corners[3] = {nx0, ny1};
    const Vector2 u0 = quad.uvMin, u1 = quad.uvMax;
    out.uvMin = {u0.x + (u1.x - u0.x) * tx0, u0.y + (u1.y - u0.y) * ty0};
    out.uvMax = {u0.x + (u1.x - u0.x) * tx1, u0.y + (u1.y - u0.y) * ty1};
    return true;
}

void SpriteBatch::QuadVertices(const QuadDraw& quad, SpriteVertex* out) {
    PlaceStaged(out, quad.corners, quad.uvMin, quad.uvMax);
    const Color& c = quad.color;
    const std::uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (int k = 0; k < 4; ++k) {
        std::memcpy(&out[k].r, rgba, sizeof rgba);
    }
}

void SpriteBatch::Build(std::vector<SpriteVertex>& vertices, std::vector<SpriteBatchRun>& runs) {
    runs.clear();
    const std::size_t slots = slotKeys_.size();
    slotOrder_.resize(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        slotOrder_[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(slotOrder_.begin(), slotOrder_.end(),
              [this](std::uint32_t x, std::uint32_t y) { return slotKeys_[x] < slotKeys_[y]; });
    slotNext_.resize(slots);
    std::uint32_t place = 0;
    for (std::uint32_t slot : slotOrder_) {
        slotNext_[slot] = place;
        place += slotCounts_[slot];
    }
    // In submission order, each quad's vertices to its slot's next place: equal keys keep submission
    // order. The leading quads already in place go as one block. Every element is written, so a
    // vector left at last frame's size is not filled first.
    const std::size_t n = quadCount_;
    vertices.resize(n * 4);
    SpriteVertex* const out = vertices.data();
    const SpriteVertex* const staged = staged_.get();
    const QuadSort* const sorts = sorts_.get();
    const bool grouped = anyGrouped_;
    if (grouped) {
        placed_.resize(n);
    }
    std::size_t i = 0;
    for (; i < n; ++i) {
        const QuadSort& s = sorts[i];
        const std::uint32_t at = slotNext_[s.slot]++;
        if (grouped) {
            placed_[at] = {s.bucket, s.sortingLayer};
        }
        if (at != i) {
            CopyQuad(out + static_cast<std::size_t>(at) * 4, staged + i * 4);
            break;
        }
    }
    std::copy(staged, staged + std::min(i, n) * 4, out);
    for (++i; i < n; ++i) {
        const QuadSort& s = sorts[i];
        const std::uint32_t at = slotNext_[s.slot]++;
        if (grouped) {
            placed_[at] = {s.bucket, s.sortingLayer};
        }
        CopyQuad(out + static_cast<std::size_t>(at) * 4, staged + i * 4);
    }
    // Runs: a slot without a group's quads is one texture and material throughout; a slot with them
    // is walked quad by quad. Neighbours in draw order that share texture and material merge,
    // across layers too.
    const Texture2D* white = Texture2D::whiteTexture().get();
    const Material* defaultMaterial = Material::defaultSprite().get();
    auto extend = [&](std::uint32_t bucket, int layer, std::uint32_t first, std::uint32_t count) {
        const Bucket& b = buckets_[bucket];
        const Texture2D* texture = b.texture ? b.texture : white;
        const Material* material = b.material ? b.material : defaultMaterial;
        if (runs.empty() || runs.back().texture != texture || runs.back().material != material) {
            runs.push_back({texture, material, layer, first, 0});
        }
        runs.back().quadCount += count;
    };
    constexpr std::uint64_t kBucketMask = (std::uint64_t{1} << kBucketBits) - 1;
    place = 0;
    for (std::uint32_t slot : slotOrder_) {
        const std::uint32_t count = slotCounts_[slot];
        if (count == 0) {
            continue;  // only quads outside the view: nothing to draw
        }
        if (slotGrouped_[slot] == 0) {
            extend(static_cast<std::uint32_t>(slotKeys_[slot] & kBucketMask), slotLayers_[slot], place,
                   count);
        } else {
            // A quad of the bucket the last one extended goes on the same run.
            std::uint32_t runBucket = kNoGroup;
            for (std::uint32_t at = place; at < place + count; ++at) {
                const Placed& p = placed_[at];
                if (p.bucket == runBucket) {
                    ++runs.back().quadCount;
                    continue;
                }
                extend(p.bucket, p.sortingLayer, at, 1);
                runBucket = p.bucket;
            }
        }
        place += count;
    }
}

}  // namespace canopy
