#pragma once
// The batcher every 2D drawing goes through: sprite renderers, particles, trails, skeleton slots
// and the user interface all hand it textured quads; it sorts them into draw order and merges
// neighbours that share texture and material into one draw call.
//
// Draw order: sorting layer, then order in layer. Quads with equal layer and order are grouped by
// texture (and material) so a crowd of sprites on one layer costs one draw call per texture; their
// relative order within that set is otherwise submission order. A renderer that draws several quads
// whose own order matters (skeleton slots, a UI canvas) opens a group with BeginGroup() and passes it
// with each quad: a group's quads stay together and in submission order whatever their textures.
//
// Entry point for other renderers (the skeleton's slot drawing, for one):
//   batch.SubmitSprite(sprite, worldMatrix, colour, layerValue, orderInLayer, flipX, flipY, group);
// or, for an arbitrary textured quad, fill a QuadDraw and call Submit.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

namespace canopy {

class Material;
class Sprite;
class Texture2D;

// One corner of a quad as the batcher sends it to the GPU.
struct SpriteVertex {
    float x, y;               // world units (screen pixels for the UI)
    float u, v;               // texture coordinates, v = 0 at the image's top row
    std::uint8_t r, g, b, a;  // straight alpha
};

// One textured quad handed to the batcher, with what decides its place in the draw order. The
// texture and material are borrowed: they must live until the frame is drawn.
struct QuadDraw {
    const Texture2D* texture = nullptr;  // nullptr: the white texture (a plain rectangle)
    const Material* material = nullptr;  // nullptr: the default sprite material
    Vector2 corners[4];                  // bottom-left, bottom-right, top-right, top-left
    Vector2 uvMin{0, 1};                 // texture coordinates of the bottom-left corner
    Vector2 uvMax{1, 0};                 // and of the top-right corner
    Color color = Color::white();
    int sortingLayer = 1;  // SortingLayer value
    int sortingOrder = 0;
};

// The corners of the rectangle x0..x1 by y0..y1 taken through `world`, in QuadDraw's order.
inline void PlaceCorners(Vector2 (&corners)[4], const Affine2D& world, float x0, float y0, float x1,
                         float y1) {
    const Vector3 c0 = world.Apply({x0, y0, 0});
    const Vector3 c1 = world.Apply({x1, y0, 0});
    const Vector3 c2 = world.Apply({x1, y1, 0});
    const Vector3 c3 = world.Apply({x0, y1, 0});
    corners[0] = {c0.x, c0.y};
    corners[1] = {c1.x, c1.y};
    corners[2] = {c2.x, c2.y};
    corners[3] = {c3.x, c3.y};
}

// One draw call: a run of quads on one texture with one material.
struct SpriteBatchRun {
    const Texture2D* texture = nullptr;
    const Material* material = nullptr;
    int sortingLayer = 0;  // of the run's first quad
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

class SpriteBatch {
public:
    static constexpr std::uint32_t kNoGroup = 0xffffffffu;

    void Clear();
    // A new group id for quads that must keep their submission order.
    std::uint32_t BeginGroup();
    void Submit(const QuadDraw& quad, std::uint32_t group = kNoGroup);
    // Submits `quad` cut to `clip` (a mask's rectangle, in the quad's own units): an axis-aligned
    // quad is cut to it with its texture coordinates, a rotated one is kept whole while its bounds
    // overlap the rectangle and dropped otherwise. No clip: Submit.
    void SubmitClipped(const QuadDraw& quad, const std::optional<Rect>& clip, std::uint32_t group = kNoGroup);
    // Draws `sprite` placed by `world` (its pivot at the matrix's origin, 1 sprite pixel = 1 /
    // pixelsPerUnit units), tinted by `color`, mirrored about the pivot when flipped, cut to `clip`.
    void SubmitSprite(const Sprite& sprite, const Affine2D& world, Color color, int sortingLayer,
                      int sortingOrder, bool flipX = false, bool flipY = false,
                      std::uint32_t group = kNoGroup, const Material* material = nullptr,
                      const std::optional<Rect>& clip = std::nullopt);

    // The outline of `sprite` about its pivot in its own units (1 / pixelsPerUnit a pixel) and its
    // texture coordinates, both mirrored as asked: for a renderer that places one sprite many times.
    struct SpriteOutline {
        float x0, y0, x1, y1;
        Vector2 uvMin, uvMax;
    };
    [[nodiscard]] static SpriteOutline OutlineOf(const Sprite& sprite, bool flipX = false,
                                                 bool flipY = false);
    // Stages the quad with these corners (QuadDraw's order) and texture coordinates, as Submit
    // stages a QuadDraw holding them.
    void SubmitCorners(const Texture2D* texture, const Material* material, Color color, int sortingLayer,
                       int sortingOrder, const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax,
                       std::uint32_t group = kNoGroup);
    // The four vertices SubmitSprite (without a clip) stages for these arguments, tint included: for
    // a renderer that keeps them while nothing about it changes and hands them to SubmitQuad.
    static void SpriteQuad(const Sprite& sprite, const Affine2D& world, Color color, bool flipX, bool flipY,
                           SpriteVertex (&quad)[4]);
    // Stages four finished vertices (corners in QuadDraw's order, tint included) under the given
    // texture, material, layer and order, as the other entry points stage their own.
    void SubmitQuad(const Texture2D* texture, const Material* material, int sortingLayer, int sortingOrder,
                    const SpriteVertex* quad, std::uint32_t group = kNoGroup);
    // What SubmitClipped stages, for a caller that keeps it: `out` gets `quad` cut to `clip`, and the
    // answer is false when nothing of it is left to draw. QuadVertices writes a quad's four
    // vertices, tint included, as Submit stages them.
    static bool CutToClip(const QuadDraw& quad, const std::optional<Rect>& clip, QuadDraw& out);
    static void QuadVertices(const QuadDraw& quad, SpriteVertex* out);

    // Quads wholly outside `view` (the world rectangle a camera shows; none: everything counts as
    // inside) draw nothing, so a renderer that knows its quad's bounds may skip it: SubmitOutside
    // files the quad's sort key only, which leaves the draw order of the quads that are drawn as if
    // it had been staged (textures rank by first sight). Clear ends the view.
    void SetView(const std::optional<Rect>& view);
    [[nodiscard]] bool Outside(float x0, float y0, float x1, float y1) const {
        return hasView_ && (x1 < viewX0_ || x0 > viewX1_ || y1 < viewY0_ || y0 > viewY1_);
    }
    void SubmitOutside(const Texture2D* texture, const Material* material, int sortingLayer, int sortingOrder,
                       std::uint32_t group = kNoGroup);

    // Sorts the submitted quads into draw order and fills `vertices` (four per quad) and `runs`.
    void Build(std::vector<SpriteVertex>& vertices, std::vector<SpriteBatchRun>& runs);

    [[nodiscard]] std::size_t quadCount() const { return quadCount_; }

private:
    // Each quad's four vertices are written as it comes, in submission order, to the staging store,
    // with a small record of where it sorts; Build moves the vertices to their place in draw order,
    // or copies them as one block when submission order already is draw order (an interface pass,
    // a frame on one layer). Draw order is a counting sort: every distinct (layer, order, bucket)
    // key gets a slot, the few slots are sorted, and quads go to their slot's next place, so a frame
    // costs time linear in its quads.
    struct Bucket {
        const Texture2D* texture;
        const Material* material;
    };
    struct QuadSort {
        std::uint32_t slot;    // of its sort key
        std::uint32_t bucket;  // of its own texture and material (a group sorts by its first one's)
        int sortingLayer;
    };
    // The slot and bucket last found for a loose quad's texture, material, layer and order: a
    // frame's quads mostly repeat a few of these, in any mix.
    struct KeyCacheEntry {
        const Texture2D* texture;
        const Material* material;
        int sortingLayer;
        int sortingOrder;
        std::uint32_t slot;
        std::uint32_t bucket;
        std::uint32_t frame;  // valid while it equals frame_
    };
    static constexpr std::size_t kKeyCacheSize = 64;

    // Files one quad under its sort key and returns its four staged vertices for the caller to write
    // whole; Stage also writes the tint (positions and texture coordinates are the caller's).
    void KeyOf(const Texture2D* texture, const Material* material, int sortingLayer, int sortingOrder,
               std::uint32_t group, std::uint32_t& slot, std::uint32_t& own);
    SpriteVertex* StageKeyed(const Texture2D* texture, const Material* material, int sortingLayer,
                             int sortingOrder, std::uint32_t group);
    SpriteVertex* Stage(const Texture2D* texture, const Material* material, Color color, int sortingLayer,
                        int sortingOrder, std::uint32_t group);
    void GrowQuads();
    void FindLoose(KeyCacheEntry& entry, const Texture2D* texture, const Material* material, int sortingLayer,
                   int sortingOrder);
    // The slot of a group's quad of bucket `own`; the first quad of a group gives the group its bucket.
    std::uint32_t FindGrouped(std::uint32_t own, int sortingLayer, int sortingOrder, std::uint32_t group);
    void SetTint(Color color);
    std::uint32_t BucketOf(const Texture2D* texture, const Material* material);
    std::uint32_t SlotOf(std::uint64_t key, int sortingLayer);
    void GrowSlotTable();

    // The quads in submission order, four vertices and one sort record each: stores that grow
    // without filling, since every element is written whole as it is staged.
    std::unique_ptr<SpriteVertex[]> staged_;
    std::unique_ptr<QuadSort[]> sorts_;
    std::size_t quadCount_ = 0;
    std::size_t quadCapacity_ = 0;
    std::vector<Bucket> buckets_;
    std::vector<std::uint32_t> groupBuckets_;  // per group: bucket of its first quad, or kNoGroup
    std::uint32_t lastBucket_ = kNoGroup;
    // The slot last found for a group's quad: a group's quads mostly share layer and order.
    std::uint32_t lastGroup_ = kNoGroup;
    int lastGroupLayer_ = 0;
    int lastGroupOrder_ = 0;
    std::uint32_t lastGroupSlot_ = 0;
    // The last tint, compared by its bits (equal bits, equal bytes), and its vertex bytes.
    Color lastColor_ = Color::white();
    std::uint32_t lastRgba_ = 0xffffffffu;
    KeyCacheEntry keyCache_[kKeyCacheSize] = {};
    std::uint32_t frame_ = 1;
    bool hasView_ = false;
    float viewX0_ = 0, viewY0_ = 0, viewX1_ = 0, viewY1_ = 0;
    // Sort keys seen this frame, each with its slot's quad count, the layer of its first quad and
    // whether a group's quad is in it (then its quads may differ in texture); an open-addressing
    // table maps a key to its slot (0 empty, else slot + 1).
    std::vector<std::uint64_t> slotKeys_;
    std::vector<std::uint32_t> slotCounts_;
    std::vector<int> slotLayers_;
    std::vector<std::uint8_t> slotGrouped_;
    std::vector<std::uint32_t> slotTable_;
    std::uint64_t lastKey_ = 0;
    std::uint32_t lastSlot_ = kNoGroup;
    bool anyGrouped_ = false;
    // Build's scratch: the slots in draw order, each slot's next place, and for a frame with groups
    // the bucket and layer of each place.
    struct Placed {
        std::uint32_t bucket;
        int sortingLayer;
    };
    std::vector<std::uint32_t> slotOrder_;
    std::vector<std::uint32_t> slotNext_;
    std::vector<Placed> placed_;
};

}  // namespace canopy
