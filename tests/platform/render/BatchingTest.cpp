// Sorting and batching on the recording device: the order draws reach the device, how many draw
// calls a scene costs, and the geometry of what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "testing/EngineFixture.h"
#include "testing/RenderFixtures.h"

namespace canopy {
namespace {

using testing::MakeMainCamera;
using testing::MakeSprite;
using testing::SolidTexture;

class BatchingTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
        MakeMainCamera();
    }
    const NullDevice& Frame() {
        Tick();
        return engine().GetSystem<RenderSystem>().nullDevice();
    }
    static std::vector<std::string> TextureOrder(const NullDevice& device) {
        std::vector<std::string> names;
        for (const auto& d : device.draws()) {
            names.push_back(d.textureName + "x" + std::to_string(d.quadCount));
        }
        return names;
    }
};

TEST_F(BatchingTest, DrawsByLayerThenOrderWhateverTheHierarchySays) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::green());
    const auto c = SolidTexture("c", Color::blue());
    // Created top-of-stack first so hierarchy order is the opposite of draw order.
    MakeSprite("effect", a, {}, "Effect", 0);
    MakeSprite("char-high", b, {}, "Character", 5);
    MakeSprite("char-low", c, {}, "Character", -3);
    MakeSprite("background", a, {}, "Background", 100);
    EXPECT_EQ(TextureOrder(Frame()), (std::vector<std::string>{"ax1", "cx1", "bx1", "ax1"}));
}

TEST_F(BatchingTest, OneDrawCallPerTextureRunWithinEqualLayerAndOrder) {
    const auto t1 = SolidTexture("t1", Color::red());
    const auto t2 = SolidTexture("t2", Color::green());
    // Interleaved textures on one layer: grouped into one run per texture.
    for (int i = 0; i < 9; ++i) {
        MakeSprite("s" + std::to_string(i), i % 2 ? t1 : t2, {}, "Default");
    }
    MakeSprite("top", t1, {}, "Effect");
    const NullDevice& device = Frame();
    // t1 of the Default layer and t1 of the Effect layer are neighbours in draw order: they merge.
    EXPECT_EQ(TextureOrder(device), (std::vector<std::string>{"t2x5", "t1x5"}));
    EXPECT_EQ(device.drawCallCount(), 2);
}

TEST_F(BatchingTest, DifferentMaterialsBreakARun) {
    const auto t = SolidTexture("t", Color::white());
    MakeSprite("plain", t, {});
    SpriteRenderer& tinted = MakeSprite("tinted", t, {});
    tinted.material().SetColor(Color::red());
    const NullDevice& device = Frame();
    ASSERT_EQ(device.draws().size(), 2u);
    EXPECT_NE(device.draws()[0].material, device.draws()[1].material);
    EXPECT_EQ(device.draws()[1].material->color(), Color::red());
}

TEST_F(BatchingTest, SkipsInactiveObjectsDisabledRenderersAndEmptySprites) {
    const auto t = SolidTexture("t", Color::white());
    MakeSprite("hidden", t, {}).gameObject().SetActive(false);
    MakeSprite("off", t, {}).SetEnabled(false);
    GameObject::Create("no-sprite").AddComponent<SpriteRenderer>();
    GameObject& parent = GameObject::Create("parent");
    MakeSprite("child", t, {}).transform().SetParent(&parent.transform());
    parent.SetActive(false);
    EXPECT_TRUE(Frame().draws().empty());
}

// The render system keeps its renderers in a list it orders once and reuses: every kind of change
// between two frames must show in the next one. Equal layer and order, one texture each, so the
// draws come in hierarchy order.
TEST_F(BatchingTest, TheNextFrameFollowsEveryChangeOfTheHierarchy) {
    SpriteRenderer& a = MakeSprite("a", SolidTexture("a", Color::red()), {});
    SpriteRenderer& b = MakeSprite("b", SolidTexture("b", Color::green()), {});
    SpriteRenderer& c = MakeSprite("c", SolidTexture("c", Color::blue()), {});
    using Order = std::vector<std::string>;
    EXPECT_EQ(TextureOrder(Frame()), (Order{"ax1", "bx1", "cx1"}));
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(TextureOrder(Frame()), (Order{"cx1", "ax1", "bx1"}));
    GameObject& holder = GameObject::Create("holder");
    a.transform().SetParent(&holder.transform());
    EXPECT_EQ(TextureOrder(Frame()), (Order{"cx1", "bx1", "ax1"}));
    b.SetEnabled(false);
    EXPECT_EQ(TextureOrder(Frame()), (Order{"cx1", "ax1"}));
    b.SetEnabled(true);
    holder.SetActive(false);
    EXPECT_EQ(TextureOrder(Frame()), (Order{"cx1", "bx1"}));
    holder.SetActive(true);
    Object::Destroy(&c.gameObject());
    Tick();  // removed at the end of this frame
    SpriteRenderer& d = MakeSprite("d", SolidTexture("d", Color::white()), {});
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1", "ax1", "dx1"}));
    d.transform().SetParent(&holder.transform());
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1", "ax1", "dx1"}));
    d.transform().SetAsFirstSibling();  // among the holder's children
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1", "dx1", "ax1"}));
    // A canvas draws its subtree with the interface, not with the world.
    Canvas& canvas = holder.AddComponent<Canvas>();
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1"}));
    canvas.SetEnabled(false);
    // The canvas placed the holder at the screen's centre in pixels, far outside the camera's view.
    holder.transform().SetPosition({0, 0, 0});
    holder.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1", "dx1", "ax1"}));
    canvas.SetEnabled(true);
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1"}));
}

// Sprites wholly outside the camera's view draw nothing; the others keep the order they would have
// had, textures ranked by first sight even when that was off screen. The view moves with the camera.
TEST_F(BatchingTest, SpritesOutsideTheViewDrawNothingAndLeaveTheOrderOfTheOthers) {
    // The view: x within 3.6 and y within 6.4 of the camera, and a hundredth more.
    const auto t = SolidTexture("t", Color::red());
    MakeSprite("far", t, {20, 0, 0});
    MakeSprite("u", SolidTexture("u", Color::green()), {0, 0, 0});
    MakeSprite("near", t, {1, 0, 0});
    MakeSprite("edge", SolidTexture("edge", Color::blue()), {4.0f, 0, 0});      // 3.5 .. 4.5
    MakeSprite("beyond", SolidTexture("beyond", Color::blue()), {4.2f, 0, 0});  // 3.7 .. 4.7
    MakeSprite("top", SolidTexture("top", Color::white()), {0, 6.8f, 0});       // 6.3 .. 7.3
    MakeSprite("above", SolidTexture("above", Color::white()), {0, 7.1f, 0});   // 6.6 .. 7.6
    using Order = std::vector<std::string>;
    EXPECT_EQ(TextureOrder(Frame()), (Order{"tx1", "ux1", "edgex1", "topx1"}));
    EXPECT_EQ(engine().GetSystem<RenderSystem>().lastFrame().quads, 4u);
    Camera::main()->transform().SetPosition({20, 0, -10});
    EXPECT_EQ(TextureOrder(Frame()), (Order{"tx1"}));
    Camera::main()->transform().SetPosition({0, 0, -10});
    Camera::main()->SetOrthographicSize(40);
    EXPECT_EQ(TextureOrder(Frame()), (Order{"tx2", "ux1", "edgex1", "beyondx1", "topx1", "abovex1"}));
}

TEST_F(BatchingTest, QuadFollowsTransformPivotAndFlip) {
    // 4 px wide texture at 4 px per unit: a 1 x 1 unit quad; pivot at the left edge.
    auto texture = testing::TwoToneTexture(Color::red(), Color::green(), 4, 4);
    GameObject& go = GameObject::Create("s");
    go.transform().SetPosition({2, 1, 0});
    go.transform().SetLocalScale({2, 1, 1});
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 4), {0, 0.5f}, 4));

    struct Case {
        bool flip;
        float left, right;  // world x of the quad's edges
        float uAtLeft;      // texture u sampled at the left edge
    };
    for (const Case& c : {Case{false, 2, 4, 0}, Case{true, 0, 2, 1}}) {
        sr.SetFlipX(c.flip);
        const NullDevice& device = Frame();
        ASSERT_EQ(device.draws().size(), 1u);
        const auto& v = device.draws()[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        float uLeft = -1;
        for (const auto& p : v) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            if (p.x == minX) {
                uLeft = p.u;
            }
        }
        EXPECT_FLOAT_EQ(minX, c.left) << "flip " << c.flip;
        EXPECT_FLOAT_EQ(maxX, c.right) << "flip " << c.flip;
        EXPECT_FLOAT_EQ(minY, 0.5f);
        EXPECT_FLOAT_EQ(maxY, 1.5f);
        EXPECT_FLOAT_EQ(uLeft, c.uAtLeft) << "flip " << c.flip;
    }
}

// A sprite's vertices are kept from frame to frame while nothing about it changes: every change
// of its chain of transforms, of its own settings, and a copy elsewhere draws where it now is.
TEST_F(BatchingTest, AKeptSpriteFollowsEveryChangeOfItsChainAndSettings) {
    const auto red = SolidTexture("red", Color::red(), 4, 4);
    const auto blue = SolidTexture("blue", Color::blue(), 8, 4);
    GameObject& top = GameObject::Create("top");
    GameObject& middle = GameObject::Create("middle", &top.transform());
    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({-3, 2, 0});
    GameObject& go = GameObject::Create("sprite", &middle.transform());
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSprite(Sprite::Create(red, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4));  // 1 x 1 unit, centred

    // The drawn quad of the object named `name` against its own transform, tint and texture.
    auto check = [&](const std::string& step, const char* name, const Color& tint) {
        SCOPED_TRACE(step);
        const NullDevice& device = Frame();
        const GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr);
        const auto* renderer = object->GetComponent<SpriteRenderer>();
        const Sprite& sprite = *renderer->sprite();
        const float hw = sprite.worldSize().x / 2, hh = sprite.worldSize().y / 2;
        const Vector3 want[4] = {object->transform().TransformPoint({-hw, -hh, 0}),
                                 object->transform().TransformPoint({hw, -hh, 0}),
                                 object->transform().TransformPoint({hw, hh, 0}),
                                 object->transform().TransformPoint({-hw, hh, 0})};
        bool found = false;
        for (const auto& d : device.draws()) {
            for (std::size_t q = 0; q < d.quadCount; ++q) {
                const SpriteVertex* v = &d.vertices[q * 4];
                if (std::abs(v[0].x - want[0].x) > 1e-4f || std::abs(v[0].y - want[0].y) > 1e-4f) {
                    continue;
                }
                found = true;
                EXPECT_EQ(d.texture, sprite.texture().get());
                for (int k = 0; k < 4; ++k) {
                    EXPECT_NEAR(v[k].x, want[k].x, 1e-4f) << "corner " << k;
                    EXPECT_NEAR(v[k].y, want[k].y, 1e-4f) << "corner " << k;
                    EXPECT_EQ(v[k].r, static_cast<int>(tint.r * 255)) << "corner " << k;
                    EXPECT_EQ(v[k].b, static_cast<int>(tint.b * 255)) << "corner " << k;
                }
            }
        }
        EXPECT_TRUE(found) << name << " is not drawn at its place";
    };
    check("first frame", "sprite", Color::white());
    check("still", "sprite", Color::white());
    // A copy's transform starts its stamps afresh, as the original's did.
    GameObject& copy = Object::Instantiate(go, &other.transform());
    copy.name = "copy";
    check("the copy", "copy", Color::white());
    check("the original beside its copy", "sprite", Color::white());
    top.transform().SetPosition({1, 2, 0});
    check("the top moved", "sprite", Color::white());
    middle.transform().SetLocalEulerAngles({0, 0, 30});
    check("the middle turned", "sprite", Color::white());
    go.transform().SetLocalScale({2, 0.5f, 1});
    check("scaled", "sprite", Color::white());
    sr.SetColor(Color::blue());
    check("tinted", "sprite", Color::blue());
    sr.SetSprite(Sprite::Create(blue, Rect(0, 0, 8, 4), {0.5f, 0.5f}, 4));
    check("another sprite", "sprite", Color::blue());
    go.transform().SetParent(&other.transform(), false);
    check("under another parent", "sprite", Color::blue());
}

TEST(SpriteBatchTest, GroupsKeepSubmissionOrderAcrossTextures) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::blue());
    SpriteBatch batch;
    QuadDraw q;
    q.sortingLayer = SortingLayer::kDefault;
    // A loose quad on b, then a group a, b, a (like skeleton slots), then a loose a.
    q.texture = b.get();
    batch.Submit(q);
    const std::uint32_t g = batch.BeginGroup();
    for (const Texture2D* t : {a.get(), b.get(), a.get()}) {
        q.texture = t;
        batch.Submit(q, g);
    }
    q.texture = a.get();
    batch.Submit(q);
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteBatchRun> runs;
    batch.Build(vertices, runs);
    std::vector<std::string> order;
    order.reserve(runs.size());
    for (const auto& r : runs) {
        order.push_back(r.texture->name + std::to_string(r.quadCount));
    }
    // Loose quads group by texture; the group stays whole and in order.
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a1", "b1", "a2"}));
    EXPECT_EQ(vertices.size(), 5u * 4u);
    EXPECT_THROW(batch.Submit(q, 7), std::out_of_range);
}

// Frames through one batch: one submitted in draw order already, one whose last quad goes first,
// and two groups taking turns (a group sorts by its first quad's texture and keeps its quads in
// order; a change of layer within a group moves the quad to that layer).
TEST(SpriteBatchTest, DrawOrderWhetherSubmittedInOrderOrNotAndWithGroupsTakingTurns) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::blue());
    constexpr int kLoose = -1;
    struct In {
        int group;  // index into the frame's groups, or kLoose
        int layer;
        const Texture2D* texture;
    };
    struct Case {
        const char* name;
        std::vector<In> quads;
        std::vector<int> drawn;  // quad indices in draw order
    };
    const int l0 = SortingLayer::kDefault;
    const int l1 = SortingLayer::GetLayerValueFromName("Character");
    const int l2 = SortingLayer::GetLayerValueFromName("Effect");
    const Case cases[] = {
        {"in order",
         {{kLoose, l0, a.get()}, {kLoose, l0, a.get()}, {kLoose, l1, a.get()}, {kLoose, l2, b.get()}},
         {0, 1, 2, 3}},
        {"last first",
         {{kLoose, l1, a.get()}, {kLoose, l1, a.get()}, {kLoose, l2, a.get()}, {kLoose, l0, a.get()}},
         {3, 0, 1, 2}},
        {"groups in turns",
         {{0, l1, a.get()}, {1, l1, b.get()}, {0, l1, b.get()}, {0, l2, a.get()}, {1, l1, a.get()}},
         {0, 2, 1, 4, 3}},
    };
    SpriteBatch batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batch.Clear();
        const std::uint32_t groups[2] = {batch.BeginGroup(), batch.BeginGroup()};
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            QuadDraw q;
            q.texture = c.quads[i].texture;
            q.sortingLayer = c.quads[i].layer;
            // The quad's index as its left edge, to tell it in the output.
            const auto x = static_cast<float>(i);
            q.corners[0] = {x, 0};
            q.corners[1] = {x + 0.5f, 0};
            q.corners[2] = {x + 0.5f, 1};
            q.corners[3] = {x, 1};
            if (c.quads[i].group == kLoose) {
                batch.Submit(q);
            } else {
                batch.Submit(q, groups[c.quads[i].group]);
            }
        }
        std::vector<SpriteVertex> vertices;
        std::vector<SpriteBatchRun> runs;
        batch.Build(vertices, runs);
        ASSERT_EQ(vertices.size(), c.quads.size() * 4);
        std::vector<int> drawn;
        for (std::size_t at = 0; at < c.quads.size(); ++at) {
            drawn.push_back(static_cast<int>(vertices[at * 4].x));
            EXPECT_EQ(vertices[at * 4 + 2].x, vertices[at * 4].x + 0.5f) << "place " << at;
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

// The recording device keeps the storage of earlier frames' records: a frame records only its own
// draws, whatever the frames before it drew.
TEST(NullDeviceTest, AFrameRecordsOnlyItsOwnDraws) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::blue());
    NullDevice device;
    const std::vector<SpriteVertex> big(3 * 4, SpriteVertex{1, 2, 0, 0, 9, 9, 9, 9});
    device.BeginFrame(8, 8, Color::black());
    device.SetViewProjection(Affine2D{});
    device.SetViewProjection(Affine2D{});  // the second pass: the interface's
    device.Draw(SpriteBatchRun{a.get(), nullptr, 3, 0, 2}, std::span(big).first(8));
    device.Draw(SpriteBatchRun{b.get(), nullptr, 4, 2, 1}, std::span(big).subspan(8));
    device.EndFrame();
    ASSERT_EQ(device.draws().size(), 2u);

    const std::vector<SpriteVertex> small(4, SpriteVertex{5, 6, 1, 1, 1, 2, 3, 4});
    device.BeginFrame(8, 8, Color::black());
    device.SetViewProjection(Affine2D{});
    device.Draw(SpriteBatchRun{nullptr, nullptr, 0, 0, 1}, small);
    device.EndFrame();
    ASSERT_EQ(device.draws().size(), 1u);
    const NullDevice::DrawRecord& d = device.draws()[0];
    EXPECT_EQ(d.texture, nullptr);
    EXPECT_EQ(d.textureName, "");
    EXPECT_EQ(d.sortingLayer, 0);
    EXPECT_EQ(d.quadCount, 1u);
    EXPECT_EQ(d.pass, 0);
    ASSERT_EQ(d.vertices.size(), 4u);
    for (const SpriteVertex& v : d.vertices) {
        EXPECT_EQ(v.x, 5.0f);
        EXPECT_EQ(v.a, 4);
    }
}

// The recording device keeps a pass's batch without copying it and copies a lone draw: either way a
// record shows what was drawn, whatever the caller does with its own storage afterwards.
TEST(NullDeviceTest, RecordsOutliveTheCallersStorage) {
    const auto a = SolidTexture("a", Color::red());
    NullDevice device;
    device.BeginFrame(8, 8, Color::black());
    device.SetViewProjection(Affine2D{});
    std::vector<SpriteVertex> lone(4, SpriteVertex{1, 0, 0, 0, 1, 1, 1, 1});
    device.Draw(SpriteBatchRun{a.get(), nullptr, 0, 0, 1}, lone);
    lone.assign(4, SpriteVertex{-1, 0, 0, 0, 0, 0, 0, 0});

    // Two runs of one batch: quads 0-1 and quad 2, each quad's vertices at x = its index.
    std::vector<SpriteVertex> batch;
    for (int q = 0; q < 3; ++q) {
        batch.insert(batch.end(), 4, SpriteVertex{static_cast<float>(q), 0, 0, 0, 2, 2, 2, 2});
    }
    const std::vector<SpriteBatchRun> runs{{a.get(), nullptr, 0, 0, 2}, {nullptr, nullptr, 0, 2, 1}};
    device.DrawRuns(runs, batch);
    // The caller builds its next batch into whatever storage it was left with.
    batch.assign(64, SpriteVertex{-1, 0, 0, 0, 0, 0, 0, 0});
    device.EndFrame();

    const auto& draws = device.draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(device.drawCallCount(), 3);
    struct Want {
        std::uint32_t quads;
        float firstX;
    };
    const Want want[] = {{1, 1}, {2, 0}, {1, 2}};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        ASSERT_EQ(draws[i].quadCount, want[i].quads) << "draw " << i;
        ASSERT_EQ(draws[i].vertices.size(), want[i].quads * 4u) << "draw " << i;
        for (std::size_t v = 0; v < draws[i].vertices.size(); ++v) {
            EXPECT_EQ(draws[i].vertices[v].x, want[i].firstX + static_cast<float>(v / 4))
                << "draw " << i << " vertex " << v;
        }
    }
}

// Draws each frame's overlay quads at x = 1000 * id + quad index, as many as the frame asks.
class CountingOverlay final : public RenderOverlay {
public:
    explicit CountingOverlay(int id) : id_(id) {}
    int quads = 0;
    void DrawOverlay(SpriteBatch& batch, int, int) override {
        for (int i = 0; i < quads; ++i) {
            QuadDraw q;
            const float x = static_cast<float>(1000 * id_ + i);
            q.corners[0] = q.corners[1] = q.corners[2] = q.corners[3] = Vector2(x, 0);
            batch.Submit(q);
        }
    }

private:
    int id_;
};

// A device that draws through the default batch path, as the GL device does, and keeps a copy of
// each draw.
class CopyingDevice final : public RenderDevice {
public:
    struct Drawn {
        std::string textureName;
        int pass;
        std::vector<SpriteVertex> vertices;
    };
    std::vector<Drawn> draws;

    void BeginFrame(int, int, std::optional<Color>) override {
        draws.clear();
        drawCalls_ = 0;
        pass_ = -1;
    }
    void SetRenderTarget(const RenderTexture&, std::optional<Color>) override {}
    void SetViewProjection(const Affine2D&) override { ++pass_; }
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override {
        ++drawCalls_;
        draws.push_back({run.texture ? run.texture->name : "", pass_, {vertices.begin(), vertices.end()}});
    }
    void EndFrame() override {}
    std::shared_ptr<Texture2D> ReadPixels() override { return nullptr; }
    bool SupportsShader(const Shader&) override { return true; }
    void ReleaseRenderTarget(std::uint64_t) override {}

protected:
    void BlitPass(const RenderTexture&, const RenderTexture&, const Material*, int) override {}

private:
    int pass_ = -1;
};

bool SameVertex(const SpriteVertex& p, const SpriteVertex& q) {
    return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r && p.g == q.g && p.b == q.b &&
           p.a == q.a;
}

// Frames whose world and overlays grow and shrink: every pass keeps its own vertices on the recording
// device, and a device drawing run by run is handed exactly the same draws.
TEST_F(BatchingTest, EveryPassDrawsItsOwnVerticesAsFramesChangeSize) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::blue());
    RenderSystem& render = engine().GetSystem<RenderSystem>();
    CountingOverlay first(1);
    CountingOverlay second(2);
    render.AddOverlay(&first);
    render.AddOverlay(&second);
    std::vector<GameObject*> world;
    struct FrameCase {
        int worldSprites, firstQuads, secondQuads;
    };
    for (const FrameCase& c :
         {FrameCase{3, 5, 1}, FrameCase{1, 2, 6}, FrameCase{4, 0, 3}, FrameCase{2, 7, 7}}) {
        while (static_cast<int>(world.size()) < c.worldSprites) {
            const float x = static_cast<float>(world.size());
            world.push_back(&MakeSprite("w", world.size() % 2 ? a : b, {x, 0, 0}).gameObject());
        }
        while (static_cast<int>(world.size()) > c.worldSprites) {
            GameObject::DestroyImmediate(*world.back());
            world.pop_back();
        }
        first.quads = c.firstQuads;
        second.quads = c.secondQuads;
        const std::string frame = "frame of " + std::to_string(c.worldSprites) + "/" +
                                  std::to_string(c.firstQuads) + "/" + std::to_string(c.secondQuads);
        const NullDevice& device = Frame();
        CopyingDevice copying;
        render.AttachDevice(&copying);
        render.Render();
        render.AttachDevice(nullptr);

        ASSERT_EQ(device.draws().size(), copying.draws.size()) << frame;
        std::size_t quads[3] = {0, 0, 0};
        for (std::size_t i = 0; i < copying.draws.size(); ++i) {
            const auto& got = device.draws()[i];
            const auto& want = copying.draws[i];
            EXPECT_EQ(got.textureName, want.textureName) << frame << ", draw " << i;
            ASSERT_EQ(got.pass, want.pass) << frame << ", draw " << i;
            ASSERT_EQ(got.vertices.size(), want.vertices.size()) << frame << ", draw " << i;
            for (std::size_t v = 0; v < want.vertices.size(); ++v) {
                EXPECT_TRUE(SameVertex(got.vertices[v], want.vertices[v])) << frame << ", draw " << i;
            }
            // An overlay's quads come in submission order at their own places.
            const auto pass = static_cast<std::size_t>(got.pass);
            for (std::size_t v = 0; pass > 0 && v < got.vertices.size(); v += 4) {
                EXPECT_EQ(got.vertices[v].x, static_cast<float>(1000 * pass + quads[pass] + v / 4))
                    << frame << ", pass " << pass;
            }
            quads[pass] += got.vertices.size() / 4;
        }
        EXPECT_EQ(quads[0], static_cast<std::size_t>(c.worldSprites)) << frame;
        EXPECT_EQ(quads[1], static_cast<std::size_t>(c.firstQuads)) << frame;
        EXPECT_EQ(quads[2], static_cast<std::size_t>(c.secondQuads)) << frame;
    }
    render.RemoveOverlay(&first);
    render.RemoveOverlay(&second);
}

// Each quad carries its own tint in its vertices, however the tints follow one another and whichever
// entry point submitted it.
TEST(SpriteBatchTest, EveryQuadKeepsItsOwnTintBytes) {
    const auto texture = SolidTexture("t", Color::white(), 8, 8);
    const auto sprite = Sprite::FromTexture(texture);
    struct Tint {
        Color color;
        std::uint8_t r, g, b, a;
    };
    const Tint tints[] = {
        {Color::white(), 255, 255, 255, 255}, {Color::red(), 255, 0, 0, 255},
        {Color::red(), 255, 0, 0, 255},       {{0.5f, 0.25f, 1.5f, -1.0f}, 128, 64, 255, 0},
        {Color::white(), 255, 255, 255, 255}, {{1.0f, 1.0f, 1.0f, 0.5f}, 255, 255, 255, 128},
    };
    SpriteBatch batch;
    for (int pass = 0; pass < 2; ++pass) {
        batch.Clear();
        int n = 0;
        for (const Tint& t : tints) {
            // Alternate the entry points; one order per quad keeps submission order in the output.
            if (n % 2 == 0) {
                QuadDraw q;
                q.texture = texture.get();
                q.color = t.color;
                q.sortingOrder = n;
                batch.Submit(q);
            } else {
                batch.SubmitSprite(*sprite, Affine2D{}, t.color, SortingLayer::kDefault, n);
            }
            ++n;
        }
        std::vector<SpriteVertex> vertices;
        std::vector<SpriteBatchRun> runs;
        batch.Build(vertices, runs);
        ASSERT_EQ(vertices.size(), std::size(tints) * 4);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Tint& t = tints[i / 4];
            const SpriteVertex& v = vertices[i];
            EXPECT_EQ(std::vector<int>({v.r, v.g, v.b, v.a}), std::vector<int>({t.r, t.g, t.b, t.a}))
                << "pass " << pass << " quad " << i / 4;
        }
    }
}

// Many distinct orders (more than a frame usually has), shuffled, with ties on two textures: the
// batch puts them in order, ties by texture and then submission order, and does it again after a
// Clear.
TEST(SpriteBatchTest, ManyOrdersSortAndTiesKeepSubmissionOrder) {
    const auto a = SolidTexture("a", Color::red());
    const auto b = SolidTexture("b", Color::blue());
    constexpr int kOrders = 300;
    std::vector<int> orders(kOrders);
    for (int i = 0; i < kOrders; ++i) {
        orders[static_cast<std::size_t>(i)] = (i * 7919) % kOrders - kOrders / 2;  // a permutation
    }
    SpriteBatch batch;
    for (int frame = 0; frame < 2; ++frame) {
        batch.Clear();
        QuadDraw q;
        std::vector<int> expected;
        for (int i = 0; i < 2 * kOrders; ++i) {
            q.texture = i % 2 == 0 ? a.get() : b.get();
            q.sortingOrder = orders[static_cast<std::size_t>(i % kOrders)];
            q.corners[0].x = static_cast<float>(i);  // tells the quads apart
            batch.Submit(q);
            expected.push_back(i);
        }
        // a came first, so on equal orders a's quads draw before b's.
        std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) {
            const int ox = orders[static_cast<std::size_t>(x % kOrders)];
            const int oy = orders[static_cast<std::size_t>(y % kOrders)];
            return ox != oy ? ox < oy : x % 2 < y % 2;
        });
        std::vector<SpriteVertex> vertices;
        std::vector<SpriteBatchRun> runs;
        batch.Build(vertices, runs);
        std::vector<int> drawn;
        for (std::size_t k = 0; k < vertices.size(); k += 4) {
            drawn.push_back(static_cast<int>(vertices[k].x));
        }
        EXPECT_EQ(drawn, expected) << "frame " << frame;
        std::uint32_t quads = 0;
        for (const auto& r : runs) {
            EXPECT_EQ(r.firstQuad, quads);
            quads += r.quadCount;
        }
        EXPECT_EQ(quads, 2u * kOrders);
    }
}

// Frames of many textures and materials (more combinations than the batch keeps at hand), loose
// quads mixed with groups, against a stable sort of the same quads by layer, order and the texture
// first seen (a group by its first quad's): the quads come out in that order, each with its own
// corners, texture coordinates and tint, in runs that break exactly where texture or material
// changes. Later frames see their textures in another first-seen order, so nothing may carry over
// from the frame before.
TEST(SpriteBatchTest, RandomFramesMatchAStableSortOfTheirQuads) {
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < 90; ++i) {
        textures.push_back(SolidTexture("t" + std::to_string(i), Color::white(), 1, 1));
    }
    const auto tinted = std::make_shared<Material>();
    const auto other = std::make_shared<Material>();
    const Material* materials[3] = {nullptr, tinted.get(), other.get()};
    struct Tint {
        Color color;
        std::uint8_t rgba[4];
    };
    const Tint tints[3] = {{Color::white(), {255, 255, 255, 255}},
                           {Color::red(), {255, 0, 0, 255}},
                           {{0.5f, 0.25f, 1.5f, -1.0f}, {128, 64, 255, 0}}};
    const int layers[3] = {SortingLayer::kDefault, SortingLayer::GetLayerValueFromName("Character"),
                           SortingLayer::GetLayerValueFromName("Effect")};
    struct In {
        QuadDraw quad;
        int tint;
        int group;  // -1: loose
    };
    std::mt19937 rng(3);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto coordinate = [&rng] { return static_cast<float>(rng() % 100000) / 64.0f; };
    SpriteBatch batch;
    for (int frame = 0; frame < 4; ++frame) {
        batch.Clear();
        // Each frame draws from its own slice of the textures, so first sight differs per frame.
        const int firstTexture = frame * 17 % 40;
        const int textureCount = frame == 1 ? 3 : 50;
        std::vector<In> in;
        std::vector<std::uint32_t> groupIds;
        while (in.size() < 700) {
            const bool grouped = pick(6) == 0;
            const int group = grouped ? static_cast<int>(groupIds.size()) : -1;
            if (grouped) {
                groupIds.push_back(batch.BeginGroup());
            }
            // A group shares one layer and order; its quads differ in texture.
            const int layer = layers[pick(3)];
            const int order = pick(5) - 2;
            for (int k = grouped ? 2 + pick(3) : 1; k > 0; --k) {
                In q{};
                const int t = pick(textureCount + 1);
                q.quad.texture =
                    t == textureCount ? nullptr : textures[static_cast<std::size_t>(firstTexture + t)].get();
                q.quad.material = materials[pick(3)];
                for (Vector2& c : q.quad.corners) {
                    c = {coordinate(), coordinate()};
                }
                q.quad.uvMin = {coordinate(), coordinate()};
                q.quad.uvMax = {coordinate(), coordinate()};
                q.tint = pick(3);
                q.quad.color = tints[q.tint].color;
                q.quad.sortingLayer = layer;
                q.quad.sortingOrder = order;
                q.group = group;
                if (grouped) {
                    batch.Submit(q.quad, groupIds.back());
                } else if (pick(2) == 0) {
                    batch.Submit(q.quad);
                } else {
                    // A clip that holds the whole quad changes nothing.
                    batch.SubmitClipped(q.quad, Rect(-1, -1, 2000, 2000));
                }
                in.push_back(q);
            }
        }
        // Texture and material pairs ranked by first sight; a group sorts by its first quad's.
        std::vector<std::pair<const Texture2D*, const Material*>> seen;
        std::vector<std::size_t> rank(in.size());
        std::vector<std::size_t> groupRank(groupIds.size(), SIZE_MAX);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const std::pair<const Texture2D*, const Material*> pair{in[i].quad.texture, in[i].quad.material};
            auto it = std::find(seen.begin(), seen.end(), pair);
            if (it == seen.end()) {
                it = seen.insert(seen.end(), pair);
            }
            rank[i] = static_cast<std::size_t>(it - seen.begin());
            if (in[i].group >= 0) {
                std::size_t& g = groupRank[static_cast<std::size_t>(in[i].group)];
                if (g == SIZE_MAX) {
                    g = rank[i];
                }
                rank[i] = g;
            }
        }
        std::vector<std::size_t> expected(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expected[i] = i;
        }
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
            const QuadDraw& a = in[x].quad;
            const QuadDraw& b = in[y].quad;
            if (a.sortingLayer != b.sortingLayer) {
                return a.sortingLayer < b.sortingLayer;
            }
            if (a.sortingOrder != b.sortingOrder) {
                return a.sortingOrder < b.sortingOrder;
            }
            return rank[x] < rank[y];
        });

        std::vector<SpriteVertex> vertices;
        std::vector<SpriteBatchRun> runs;
        batch.Build(vertices, runs);
        ASSERT_EQ(vertices.size(), in.size() * 4) << "frame " << frame;
        std::vector<SpriteBatchRun> expectedRuns;
        const Texture2D* white = Texture2D::whiteTexture().get();
        const Material* plain = Material::defaultSprite().get();
        for (std::size_t at = 0; at < expected.size(); ++at) {
            const In& q = in[expected[at]];
            const Vector2* c = q.quad.corners;
            const Vector2 u0 = q.quad.uvMin, u1 = q.quad.uvMax;
            const float want[4][4] = {{c[0].x, c[0].y, u0.x, u0.y},
                                      {c[1].x, c[1].y, u1.x, u0.y},
                                      {c[2].x, c[2].y, u1.x, u1.y},
                                      {c[3].x, c[3].y, u0.x, u1.y}};
            for (std::size_t k = 0; k < 4; ++k) {
                const SpriteVertex& v = vertices[at * 4 + k];
                const std::uint8_t* rgba = tints[q.tint].rgba;
                ASSERT_EQ((std::vector<float>{v.x, v.y, v.u, v.v}),
                          (std::vector<float>{want[k][0], want[k][1], want[k][2], want[k][3]}))
                    << "frame " << frame << " place " << at << " (quad " << expected[at] << ") corner " << k;
                ASSERT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}),
                          (std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}))
                    << "frame " << frame << " place " << at;
            }
            const Texture2D* texture = q.quad.texture ? q.quad.texture : white;
            const Material* material = q.quad.material ? q.quad.material : plain;
            if (expectedRuns.empty() || expectedRuns.back().texture != texture ||
                expectedRuns.back().material != material) {
                expectedRuns.push_back(
                    {texture, material, q.quad.sortingLayer, static_cast<std::uint32_t>(at), 0});
            }
            ++expectedRuns.back().quadCount;
        }
        ASSERT_EQ(runs.size(), expectedRuns.size()) << "frame " << frame;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const SpriteBatchRun& got = runs[r];
            const SpriteBatchRun& want = expectedRuns[r];
            EXPECT_EQ(got.texture, want.texture) << "frame " << frame << " run " << r;
            EXPECT_EQ(got.material, want.material) << "frame " << frame << " run " << r;
            EXPECT_EQ(got.sortingLayer, want.sortingLayer) << "frame " << frame << " run " << r;
            EXPECT_EQ(got.firstQuad, want.firstQuad) << "frame " << frame << " run " << r;
            EXPECT_EQ(got.quadCount, want.quadCount) << "frame " << frame << " run " << r;
        }
    }
}

TEST_F(BatchingTest, SortingLayersAreAFixedListAndUnknownNamesThrow) {
    std::vector<std::string> names;
    for (auto n : SortingLayer::names()) {
        names.emplace_back(n);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Default", "TreeTrunkGrass", "Character",
                                               "Effect", "UI"}));
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nope"), -1);
    SpriteRenderer& sr = GameObject::Create("s").AddComponent<SpriteRenderer>();
    EXPECT_THROW(sr.SetSortingLayerName("Effects"), std::invalid_argument);
    EXPECT_EQ(sr.sortingLayerName(), "Default");
    sr.SetSortingLayerName("Effect");
    EXPECT_EQ(sr.sortingLayerName(), "Effect");
}

}  // namespace
}  // namespace canopy
