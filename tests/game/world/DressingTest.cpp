// Trees, branch sides, the background grid and the small motion scripts.
#include <cmath>
#include <memory>
#include <string>

#include "WorldFixture.h"
#include "game/world/BGManageScript.h"
#include "game/world/SmokeScript.h"
#include "game/world/spritescript.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace canopy::testing {
namespace {

// The tests tell sprites apart by name prefix or by pointer, so the 2 by 2 texture is never looked
// at.
std::shared_ptr<Sprite> TinySprite(const char* name) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(2, 2));
    sprite->name = name;
    return sprite;
}

class DressingTest : public WorldTest {};

TEST_F(DressingTest, StandPointAndOriginConvertBothWaysBeforeAndAfterMirroring) {
    struct Case {
        bool isRight;
        Vector3 stand;
    };
    // The stand point lies 1.5 from the branch's origin at x 4: 4 + 1.5 = 5.5 on the right, 4 -
    // 1.5 = 2.5 on the left.
    for (const Case c : {Case{true, {5.5f, 1, 0}}, Case{false, {2.5f, 1, 0}}}) {
        SCOPED_TRACE(c.isRight ? "right" : "left");
        GameObject& branch = Object::Instantiate(BranchTemplate("B", 1.5f));
        branch.transform().SetPosition({4, 1, 0});
        auto* side = branch.GetComponent<OneTreeSide>();
        side->IsRight = c.isRight;
        // Before the first Tick a right branch still has its children on the left, yet it must
        // already answer 5.5. The second pass expects the same answer once they have moved, and
        // its Tick would expose a branch that mirrors itself again on a later frame.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(side->GetStandPos(), c.stand) << (pass == 0 ? "before" : "after") << " mirroring";
            EXPECT_EQ(side->GetPos(c.stand), (Vector3{4, 1, 0}));
            Tick();  // first enabled: a right branch mirrors itself
        }
        const Transform& pos = *branch.transform().Find("Pos");
        EXPECT_EQ(pos.localPosition().x, c.isRight ? 1.5f : -1.5f);
        EXPECT_EQ(pos.localScale().x, c.isRight ? -1.0f : 1.0f);
        EXPECT_EQ(pos.localPosition().y, 0.7f) << "the stand height is the origin's, y is left alone";
        EXPECT_EQ(branch.transform().Find("Art")->localPosition().x, c.isRight ? 1.0f : -1.0f);
    }
}

TEST_F(DressingTest, ATreeWearsOneTrunkLookAndTuftsDownItsTrunk) {
    GameObject& tree = Object::Instantiate(TreeTemplate());
    auto* script = tree.GetComponent<TreeScript>();
    script->TreeSpriteList = {TinySprite("bark0"), TinySprite("bark1"), TinySprite("bark2")};
    script->DecorateSpriteList = {TinySprite("grass0"), TinySprite("grass1")};
    // Seeded before the first Tick, because the tree picks its sprites and places its tufts during
    // that frame.
    Random::InitState(5);
    Tick();

    // The trunk pieces are the first ten children and the tufts follow them, so the index alone
    // separates the two in the loop below.
    const std::size_t pieces = 10;
    const auto& look = tree.transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>()->sprite();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->name.rfind("bark", 0), 0u);
    ASSERT_GT(tree.transform().childCount(), pieces + 8) << "51.2 units of trunk at most 5 apart";
    // Tufts from just below 25.6 down to just above -25.6.
    constexpr float kTop = 25.6f;
    constexpr float kBottom = -25.6f;
    // Starting at the top holds the first tuft to the same gap of 2 to 5 as the later ones.
    float previous = kTop;
    for (std::size_t i = 0; i < tree.transform().childCount(); ++i) {
        const GameObject& child = tree.transform().GetChild(i).gameObject();
        const auto* renderer = child.GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        if (i < pieces) {
            EXPECT_EQ(renderer->sprite(), look) << "every trunk piece alike";
            continue;
        }
        const Vector3 p = child.transform().localPosition();
        EXPECT_LT(p.y, kTop);
        EXPECT_GT(p.y, kBottom);
        EXPECT_GE(previous - p.y, 2.0f - 1e-4f);
        EXPECT_LE(previous - p.y, 5.0f + 1e-4f);
        // Tufts sit at x -0.5 or 0.5 exactly, with nothing in between.
        EXPECT_EQ(std::fabs(p.x), 0.5f);
        EXPECT_EQ(renderer->sortingLayerName(), "TreeTrunkGrass");
        EXPECT_EQ(renderer->sprite()->name.rfind("grass", 0), 0u);
        previous = p.y;
    }
    // The last tuft must be at -20.6 or lower, since from there a step of 5 reaches -25.6.
    EXPECT_LE(previous - 5.0f, kBottom) << "tufts go on until the next would pass the bottom";
}

class BackgroundTest : public WorldTest {
protected:
    BGManageScript& MakeBackground() {
        GameObject& tile = Resources::TemplateScene().CreateGameObject("Tile");
        templates_.push_back(&tile);
        GameObject& bg = GameObject::Create("BG");
        auto& script = bg.AddComponent<BGManageScript>();
        script.BgPrefab = tile;
        return script;
    }
};

TEST_F(BackgroundTest, TheGridIsLaidAfreshAroundTheOrigin) {
    BGManageScript& bg = MakeBackground();
    bg.transform().SetPosition({1, 2, 0});
    bg.InitBg();
    // The second call must replace the first grid, or there would be 50 tiles. The Tick lets the
    // old ones go before they are counted.
    bg.InitBg();
    Tick();
    ASSERT_EQ(bg.transform().childCount(), 25u);
    // Five rows of five tiles, 7.2 apart in x and 12.8 in y. Child 4 ends the first row and child
    // 24 the last. These are local positions, so the parent's place at (1, 2) does not shift them.
    EXPECT_EQ(bg.transform().GetChild(0).localPosition(), (Vector3{14.4f, 25.6f, 0}));
    EXPECT_EQ(bg.transform().GetChild(4).localPosition(), (Vector3{14.4f - 28.8f, 25.6f, 0}));
    EXPECT_EQ(bg.transform().GetChild(24).localPosition(), (Vector3{14.4f - 28.8f, 25.6f - 51.2f, 0}));
}

TEST_F(BackgroundTest, TilesWrapToTheFarSideBeforeTheWorldMoves) {
    BGManageScript& bg = MakeBackground();
    bg.InitBg();
    Tick();
    struct Case {
        Vector3 at;
        Vector2 move;
        Vector3 after;
    };
    // Position plus move decides whether a tile wraps, but the move itself is not added. For x, 20
    // + 2 = 22 is past 21.6, so the tile goes to 20 - 36 = -16, where 36 is five tiles of 7.2. For
    // y the jump is 64, five tiles of 12.8: 30 becomes -34. The axes are judged apart: with 21.0 +
    // 0.5 and 30 + 9, only y wraps.
    for (const Case c :
         {Case{{0, 30, 0}, {0, 10}, {0, -34, 0}}, Case{{0, -30, 0}, {0, -10}, {0, 34, 0}},
          Case{{20, 0, 0}, {2, 0}, {-16, 0, 0}}, Case{{-20, 0, 0}, {-2, 0}, {16, 0, 0}},
          // 21.6 itself lies just past the bound and is wrapped; the bound is not.
          Case{{21.6f, 0, 0}, {0, 0}, {21.6f - 36, 0, 0}}, Case{{-21.6f, 0, 0}, {0, 0}, {14.4f, 0, 0}},
          Case{{21.599998f, 0, 0}, {0, 0}, {21.599998f, 0, 0}},
          Case{{21.0f, 30, 0}, {0.5f, 9}, {21.0f, -34, 0}}, Case{{5, 5, 0}, {10, -20}, {5, 5, 0}},
          Case{{25, 40, 0}, {0, 0}, {-11, -24, 0}}}) {
        // One tile is reused for all the cases, so its position is set anew each time.
        Transform& tile = bg.transform().GetChild(12);
        tile.SetPosition(c.at);
        bg.AdjustPos(c.move.x, c.move.y);
        EXPECT_NEAR(tile.position().x, c.after.x, 1e-4f) << "from " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(tile.position().y, c.after.y, 1e-4f) << "from " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(DressingTest, SmokeSwaysForEver) {
    GameObject& smoke = GameObject::Create("Smoke");
    smoke.AddComponent<SmokeScript>();
    // One sway takes 12 s, going left first. Sampled every 3 s, the nine values cover more than
    // two rounds, so a motion that stopped after one would fail.
    const float expected[] = {-1, 0, 1, 0, -1, 0, 1, 0, -1};
    for (float x : expected) {
        Tick(180);  // 3 s
        EXPECT_NEAR(smoke.transform().position().x, x, 0.02f);
    }
}

TEST_F(DressingTest, ASpriteFlashesOnceWhenItAppears) {
    GameObject& o = GameObject::Create("Flash");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    o.AddComponent<spritescript>();
    Tick();
    EXPECT_LT(sprite.color().a, 0.1f);
    // Twelve frames have now passed, 0.2 s at 60 a second, and alpha is at 0.3. After 14 more it
    // is back near 0.
    Tick(11);  // 0.2 s
    EXPECT_NEAR(sprite.color().a, 0.3f, 0.02f);
    // Only alpha changes, the colour keeps its full red.
    EXPECT_EQ(sprite.color().r, 1.0f);
    Tick(14);
    EXPECT_NEAR(sprite.color().a, 0.0f, 0.01f);
    // A further second at exactly 0 shows that the flash does not repeat.
    Tick(60);
    EXPECT_EQ(sprite.color().a, 0.0f);
}

}  // namespace
}  // namespace canopy::testing
