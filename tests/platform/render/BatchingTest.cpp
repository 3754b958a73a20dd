// Sorting and batching on the recording device: the order draws reach the device, how many draw
// calls a scene costs, and the geometry of what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/NullDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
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
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1", "dx1", "ax1"}));
    canvas.SetEnabled(true);
    EXPECT_EQ(TextureOrder(Frame()), (Order{"bx1"}));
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
