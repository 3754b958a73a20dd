// The duel's templates: their shape as the scripts rely on it, their art, and the arrow and the aim
// line working together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "config/ResourceHelper.h"
#include "content/ActorTemplates.h"
#include "content/ArrowTemplates.h"
#include "content/BackgroundTemplates.h"
#include "content/BranchTemplates.h"
#include "content/DuelTemplates.h"
#include "content/LineTemplates.h"
#include "content/TreeTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/LineScript.h"
#include "game/duel/ShootHeadScript.h"
#include "game/flow/EventCenter.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "game/world/TreeScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// Every test starts with the duel's templates registered, a main camera in place and no event
// listeners. The registry and the event centre are reached through static calls, so what one test
// leaves in them would otherwise be there for the next.
class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDuelTemplates();
        GameObject::Create("Main Camera").AddComponent<Camera>();
        EventCenter::Reset();
    }
    void TearDown() override {
        // A test may have added a lambda that captures its own locals by reference, so the
        // listener has to go before anything can trigger the event again.
        EventCenter::Reset();
        // Templates are game objects too, so they are dropped while the engine is still up.
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
    // Throws instead of returning null, so a template without art fails its test with the object's
    // name, and callers can use the sprite without checking it.
    static const SpriteRenderer& SpriteOf(const GameObject& o) {
        const auto* r = o.GetComponent<SpriteRenderer>();
        if (r == nullptr || r->sprite() == nullptr) {
            throw std::runtime_error(o.name + " has no sprite (art not built?)");
        }
        return *r;
    }
};

TEST_F(TemplateTest, TheArrowIsBuiltTheWayTheZonesFindIt) {
    GameObject& arrow = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
    EXPECT_EQ(arrow.name, "Arrow");
    const auto* script = arrow.GetComponent<ArrowScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->FirePrefabList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Compares addresses: the list has to hold the registered templates themselves, in the
        // order of kTrailFire.
        EXPECT_EQ(script->FirePrefabList[i], Resources::Load(ActorTemplates::kTrailFire[i]));
        // Two failed loads would compare equal above, so null is ruled out separately.
        EXPECT_NE(script->FirePrefabList[i], nullptr);
    }
    // The picture is a child that bears the same name as the root.
    const Transform* sprite = arrow.transform().Find("Arrow");
    ASSERT_NE(sprite, nullptr);
    const auto& art = SpriteOf(sprite->gameObject());
    EXPECT_NEAR(art.sprite()->worldSize().x, 1.1f, 1e-4f);
    EXPECT_EQ(art.sprite()->pivot().x, 0.5f) << "mirroring turns it around in place";

    // The trigger sits on a direct child, centred, so it covers the arrow facing either way.
    const Collider2D* hit = nullptr;
    for (std::size_t i = 0; i < arrow.transform().childCount(); ++i) {
        if (const auto* c = arrow.transform().GetChild(i).gameObject().GetComponent<Collider2D>()) {
            hit = c;
        }
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isTrigger());
    EXPECT_EQ(hit->offset(), (Vector2{0, 0}));
    // The collider's offset and its object's position are checked apart, since either one alone
    // could move the trigger off centre and to the other side when the arrow is mirrored.
    EXPECT_EQ(hit->gameObject().transform().localPosition(), Vector3::zero());
}

// Fires one arrow to each side at the same head. An arrow that vanishes proves little by itself,
// so the ShootHead events are counted as well.
TEST_F(TemplateTest, AShotArrowHitsAZoneAndTheZoneRemovesIt) {
    int heads = 0;
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::FromLambda([&] { ++heads; }));
    GameObject& head = GameObject::Create("Head");
    head.transform().SetPosition({2, 0.5f, 0});
    auto& circle = head.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.2f);
    circle.SetIsTrigger(true);
    head.AddComponent<ShootHeadScript>();

    for (const bool flip : {false, true}) {
        // The head is moved, not rebuilt, so the second shot also shows that a hit leaves the zone
        // working.
        head.transform().SetPosition({flip ? -2.0f : 2.0f, 0.5f, 0});
        GameObject& arrow = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
        arrow.transform().SetPosition({0, 0, 0});
        // Aimed so the arc passes 0.01 below the head's centre at x = +-2 (solved from the arrow's
        // steps); facing left, a rising shot has a negative angle.
        arrow.GetComponent<ArrowScript>()->ShootStart(flip ? -20.5f : 20.5f, flip, 10, true, 0);
        // The Ref compares equal to null once the object is destroyed, while the plain reference
        // would dangle after the ticks.
        const Ref<GameObject> o = arrow;
        // 60 steps of 0.02 s give the arrow 1.2 s to arrive and be removed.
        Tick(60, 0.02f);
        EXPECT_EQ(o, nullptr);
    }
    // One event per shot: a miss would leave the count under 2, and a hit reported twice would
    // push it over.
    EXPECT_EQ(heads, 2);
}

TEST_F(TemplateTest, TheDotsLieOnThePathTheArrowFlies) {
    GameObject& lineObject = ResourceHelper::LoadRes(LineTemplates::kLine);
    auto* line = lineObject.GetComponent<LineScript>();
    ASSERT_NE(line, nullptr);
    // The loop below fetches the dots as children 0 to kDots - 1, so the line may have no other
    // children.
    ASSERT_EQ(lineObject.transform().childCount(), static_cast<std::size_t>(LineTemplates::kDots));
    const float powerParameter = 7.5f;
    line->Init(powerParameter);
    struct Shot {
        float angle;
        bool flipx;
        float distance;  // drag length, at most 2
    };
    // The shots mix both facings with rising and falling flight. Facing left the sign turns round,
    // so {-20, true} rises and {60, true} falls.
    for (const Shot s : {Shot{30, false, 2}, Shot{-20, true, 2}, Shot{60, true, 1.2f}, Shot{5, false, 0.6f},
                         Shot{80, false, 2}}) {
        SCOPED_TRACE("angle " + std::to_string(s.angle));
        // A full drag of 2 gives 2 * 7.5 = 15, and the shortest one here, 0.6, gives 4.5.
        const float power = s.distance * powerParameter;
        const Vector3 from{s.flipx ? 2.5f : -2.5f, -1, 0};
        // One line object serves all the shots, so ShootStart has to place every dot anew.
        line->ShootStart(s.angle, power, s.flipx, from);
        GameObject& arrowObject = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
        arrowObject.transform().SetPosition(from);
        // Takes the flip before the power, the other way round from the line's ShootStart. Swapped
        // arguments would still compile, because float and bool convert to each other.
        arrowObject.GetComponent<ArrowScript>()->ShootStart(s.angle, s.flipx, power, true, 0);
        const Ref<GameObject> arrow = arrowObject;
        for (int i = 0; i < LineTemplates::kDots; ++i) {
            const Vector3 dot = lineObject.transform().GetChild(static_cast<std::size_t>(i)).position();
            ASSERT_NE(arrow, nullptr);
            // Read before the tick, so dot 0 is held against the starting point and dot i against
            // i finished steps.
            const Vector3 at = arrow->transform().position();
            // Dot i against the arrow after i steps: apart by |g| * step * t / 2, 0.03 at the last dot
            // (t = 0.3 s). With the arrow's full gravity on the line the last dot would be 0.42 off.
            EXPECT_LT(Vector3::Distance(dot, at), 0.035f) << "dot " << i;
            Tick(1, 0.02f);
        }
        // The arrow is still in flight after the last dot; it is removed at once so that it does
        // not fly on through the next shot.
        Object::DestroyImmediate(arrow.get());
    }
}

TEST_F(TemplateTest, TrunksCoverTheSpanTheyWrapByAndBranchesStandOnTheirArt) {
    // Looks at the template itself, without making an instance, so positions are read as local
    // ones.
    const GameObject* tree = Resources::Load(TreeTemplates::kTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->name.find("Tree"), std::string::npos);
    ASSERT_NE(tree->GetComponent<TreeScript>(), nullptr);
    EXPECT_EQ(tree->GetComponent<TreeScript>()->TreeSpriteList.size(), 3u);
    float covered = 0;
    float lowest = 1e9f;
    for (std::size_t i = 0; i < tree->transform().childCount(); ++i) {
        const GameObject& piece = tree->transform().GetChild(i).gameObject();
        const Vector2 size = SpriteOf(piece).sprite()->worldSize();
        covered += size.y;
        // Half the height below the piece's position is its bottom edge only while the sprite's
        // pivot is at mid-height.
        lowest = std::fmin(lowest, piece.transform().localPosition().y - size.y / 2);
        EXPECT_NEAR(size.x, 1.2f, 1e-4f) << "tufts at +-0.5 sit on the trunk's edges";
    }
    // Heights that add up to more or less than the span would overlap or leave a gap where the
    // trunk repeats. The sum says nothing about position, so the lowest edge is checked too.
    EXPECT_NEAR(covered, ForestManageScript::kWrapSpan, 1e-3f);
    EXPECT_NEAR(lowest, -ForestManageScript::kWrapSpan / 2, 1e-3f);

    for (const auto& shape : BranchTemplates::kShapes) {
        SCOPED_TRACE(std::string(shape.path));
        const GameObject* branch = Resources::Load(shape.path);
        ASSERT_NE(branch, nullptr);
        ASSERT_NE(branch->GetComponent<OneTreeSide>(), nullptr);
        const Transform* pos = branch->transform().Find("Pos");
        ASSERT_NE(pos, nullptr);
        const auto& art = SpriteOf(branch->transform().Find("Sprite")->gameObject());
        const float length = art.sprite()->worldSize().x;
        EXPECT_EQ(art.sprite()->pivot().x, 1.0f) << "the art grows left from the trunk";
        // 0.6 is half the 1.2 wide trunk and 0.4 the margin beyond it. With the limit below, a
        // branch must be longer than 1.0 + 0.3 = 1.3 for any position to pass. The absolute value
        // lets Pos lie on either side.
        EXPECT_GT(std::fabs(pos->localPosition().x), 0.6f + 0.4f) << "clear of the trunk";
        EXPECT_LT(std::fabs(pos->localPosition().x), length - 0.3f) << "on the wood, not past the tip";
    }

    const GameObject* tile = Resources::Load(BackgroundTemplates::kTile);
    const Vector2 tileSize = SpriteOf(*tile).sprite()->worldSize();
    // The tile's art and the script's constants are set in different places; this fails when one
    // changes without the other.
    EXPECT_NEAR(tileSize.x, BGManageScript::kTileWidth, 1e-4f);
    EXPECT_NEAR(tileSize.y, BGManageScript::kTileHeight, 1e-4f);
}

}  // namespace
}  // namespace canopy::testing
