// The shipped levels against the duel's geometry: every layout the forest makes for a level's
// "width" and "height" can be won with a full draw, at the head and at the body.
//
// The shooter's side is modelled as the characters are drawn: the hero looses from his bow hand, 0.36
// ahead of and 0.84 above his stand point; a monster's head zone is a circle of radius 0.18 centred
// 1.12 above its stand point and its body zone a 0.44 x 0.6 box centred 0.62 above it (the boss is the
// same, 1.45 times larger). Speed is a full draw, 2 x "power"; the aim is held within +-80 degrees.
// The play area is the one the controller sets for the pair (the camera widened to the pair's distance
// plus one unit, the pair centred on the origin). The layouts include what the real forest lays out
// over 8 seeds per level; CANOPY_GEOMETRY_SEEDS=N runs N for a deeper search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/AppConfig.h"
#include "config/DataManager.h"
#include "config/ResourceHelper.h"
#include "content/ArrowTemplates.h"
#include "content/DuelTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/ShootBodyScript.h"
#include "game/duel/ShootHeadScript.h"
#include "game/flow/EventCenter.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

constexpr float kStep = 0.02f;
constexpr float kMaxAim = 80.0f;
constexpr Vector2 kBow{0.36f, 0.84f};
constexpr Vector2 kHead{0, 1.12f};
constexpr float kHeadRadius = 0.18f;
constexpr Vector2 kBody{0, 0.62f};
constexpr Vector2 kBodySize{0.44f, 0.6f};
constexpr float kBossScale = 1.45f;

struct Zone {
    bool circle;
    Vector2 centre;  // world
    Vector2 size;    // circle: (radius, radius); box: full size
    [[nodiscard]] bool Contains(Vector2 p) const {
        if (circle) {
            return (p - centre).sqrMagnitude() <= size.x * size.x;
        }
        return std::fabs(p.x - centre.x) <= size.x / 2 && std::fabs(p.y - centre.y) <= size.y / 2;
    }
};

// A layout as the controller centres it: hero's stand point at -d/2, enemy's at +d/2.
struct Layout {
    float dx;  // enemy stand point minus hero stand point
    float dy;
};

struct Arena {
    Vector2 bow;
    bool flipx;
    float width;   // the arrow's play area
    float height;
};

Arena ArenaFor(Layout l) {
    const float pair = std::fabs(l.dx);
    const float cameraWidth = std::fmax(pair + 1.0f, 7.2f);
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float ortho = cameraWidth > 7.2f ? cameraWidth / (2.0f * aspect) : 6.4f;
    const bool flipx = l.dx < 0;
    const Vector2 heroStand{-l.dx / 2, -l.dy / 2};
    return {{heroStand.x + (flipx ? -kBow.x : kBow.x), heroStand.y + kBow.y}, flipx,
            ortho * ArrowScript::kDesignAspect + ArrowScript::kAreaMargin, ortho + ArrowScript::kAreaMargin};
}

Zone ZoneFor(Layout l, bool head, bool boss) {
    const float s = boss ? kBossScale : 1.0f;
    const Vector2 stand{l.dx / 2, l.dy / 2};
    if (head) {
        return {true, {stand.x + kHead.x * s, stand.y + kHead.y * s}, {kHeadRadius * s, kHeadRadius * s}};
    }
    return {false, {stand.x + kBody.x * s, stand.y + kBody.y * s}, {kBodySize.x * s, kBodySize.y * s}};
}

// The arrow's position after n steps from `from`, as ArrowScript integrates it.
Vector2 After(Vector2 from, Vector2 v, float gravity, int n) {
    const float fn = static_cast<float>(n);
    return {from.x + v.x * kStep * fn, from.y + v.y * kStep * fn + gravity * kStep * kStep * fn * (fn + 1) / 2};
}

Vector2 Launch(const Arena& a, float angle, float power) {
    const float r = angle * 3.14159265f / 180.0f;
    const float d = a.flipx ? -1.0f : 1.0f;
    return {d * std::cos(r) * power, d * std::sin(r) * power};
}

bool OutOfArea(const Arena& a, Vector2 p) { return p.x >= a.width || p.x <= -a.width || p.y <= -a.height; }

// Whether the arrow enters the zone before it leaves the play area (each step's segment sampled
// twenty times: steps are at most 0.31 long, zones at least 0.36 across).
bool Hits(const Arena& a, const Zone& z, float angle, float power) {
    const Vector2 v = Launch(a, angle, power);
    Vector2 p = a.bow;
    for (int n = 1; n < 400; ++n) {
        const Vector2 next = After(a.bow, v, ArrowTemplates::kGravity, n);
        for (int k = 1; k <= 20; ++k) {
            const float t = static_cast<float>(k) / 20.0f;
            if (z.Contains({p.x + (next.x - p.x) * t, p.y + (next.y - p.y) * t})) {
                return true;
            }
        }
        p = next;
        if (OutOfArea(a, p)) {
            return false;
        }
    }
    return false;
}

// The height at which the arrow crosses the vertical through `x`, or nothing when it leaves the
// play area (or falls) first.
std::optional<float> CrossingHeight(const Arena& a, float x, float angle, float power) {
    const Vector2 v = Launch(a, angle, power);
    Vector2 p = a.bow;
    for (int n = 1; n < 400; ++n) {
        const Vector2 next = After(a.bow, v, ArrowTemplates::kGravity, n);
        if ((p.x - x) * (next.x - x) <= 0 && next.x != p.x) {
            return p.y + (next.y - p.y) * (x - p.x) / (next.x - p.x);
        }
        p = next;
        if (OutOfArea(a, p)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// An aim within +-80 degrees that hits the zone: the crossing height through the zone's centre
// rises with the aim on the low arc, so scan it in 2 degree steps, close in on the centre by
// halving, and confirm the hit by following the arrow.
std::optional<float> AimFor(Layout l, bool head, bool boss, float power) {
    const Arena a = ArenaFor(l);
    const Zone z = ZoneFor(l, head, boss);
    // Facing left, rising aims are negative: search in "elevation" and turn it at the end.
    auto angleOf = [&](float elevation) { return a.flipx ? -elevation : elevation; };
    auto miss = [&](float elevation) -> std::optional<float> {
        const auto y = CrossingHeight(a, z.centre.x, angleOf(elevation), power);
        return y ? std::optional<float>(*y - z.centre.y) : std::nullopt;
    };
    std::optional<float> previous = miss(-kMaxAim);
    for (float e = -kMaxAim + 2; e <= kMaxAim + 1e-3f; e += 2) {
        const std::optional<float> now = miss(e);
        if (previous && now && *previous <= 0 && *now >= 0) {
            float lo = e - 2;
            float hi = e;
            for (int i = 0; i < 16; ++i) {
                const float mid = (lo + hi) / 2;
                const auto m = miss(mid);
                if (m && *m < 0) {
                    lo = mid;
                } else {
                    hi = mid;
                }
            }
            const float elevation = (lo + hi) / 2;
            if (Hits(a, z, angleOf(elevation), power)) {
                return angleOf(elevation);
            }
        }
        previous = now;
    }
    return std::nullopt;
}

class LevelGeometryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDuelTemplates();
        EventCenter::Reset();
        GameManageScript::LeadingBranch = nullptr;
        GameManageScript::TargetBranch = nullptr;
        GameManageScript::LastBranch = nullptr;
    }
    void TearDown() override {
        GameManageScript::LeadingBranch = nullptr;
        GameManageScript::TargetBranch = nullptr;
        GameManageScript::LastBranch = nullptr;
        GameManageScript::Level = 1;
        EventCenter::Reset();
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }

    struct Row {
        int level;
        float power;
        float width[2];
        float height[2];
    };
    static std::vector<Row> Rows() {
        std::vector<Row> rows;
        const DataManager& data = DataManager::instance();
        for (int level = 1; level <= AppConfig::LEVEL_SUM; ++level) {
            const DataOneLine* row = data.GetLevelData(level);
            if (row == nullptr) {
                ADD_FAILURE() << "no row for level " << level;
                continue;
            }
            const auto w = row->GetFloatArray("width");
            const auto h = row->GetFloatArray("height");
            if (!w || !h || w->size() < 2 || h->size() < 2) {
                ADD_FAILURE() << "level " << level << " lacks its width or height range";
                continue;
            }
            rows.push_back({level, row->GetFloat("power"), {(*w)[0], (*w)[1]}, {(*h)[0], (*h)[1]}});
        }
        return rows;
    }

    // The pairs of stand points the real forest makes for a level: the first pair and a run of moves
    // as the controller makes them, over a few seeds.
    std::vector<Layout> ForestLayouts(int level) {
        std::vector<Layout> layouts;
        GameManageScript::Level = level;
        const auto seeds = static_cast<std::uint32_t>(std::getenv("CANOPY_GEOMETRY_SEEDS") ? std::atoi(std::getenv("CANOPY_GEOMETRY_SEEDS")) : 8);
        for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
            Random::InitState(seed * 7919u + static_cast<std::uint32_t>(level));
            GameObject& forestObject = GameObject::Create("Forest");
            auto& forest = forestObject.AddComponent<ForestManageScript>();
            DuelTemplates::SetUpForest(forest);
            forest.InitForest();
            GameManageScript::LastBranch = nullptr;
            for (int move = 0; move < 16; ++move) {
                if (move > 0) {
                    if (GameObject* last = GameManageScript::LastBranch.get()) {
                        Object::Destroy(last);
                    }
                    GameManageScript::LastBranch = GameManageScript::LeadingBranch;
                    GameManageScript::LeadingBranch = GameManageScript::TargetBranch;
                }
                if (!forest.UpdateForest()) {
                    break;  // the rare empty target; the controller's business
                }
                const Vector3 a = GameManageScript::LeadingBranch->GetComponent<OneTreeSide>()->GetStandPos();
                const Vector3 b = GameManageScript::TargetBranch->GetComponent<OneTreeSide>()->GetStandPos();
                layouts.push_back({b.x - a.x, b.y - a.y});
            }
            Object::DestroyImmediate(forestObject);
            GameManageScript::LeadingBranch = nullptr;
            GameManageScript::TargetBranch = nullptr;
            GameManageScript::LastBranch = nullptr;
        }
        return layouts;
    }
};

TEST_F(LevelGeometryTest, EveryLevelsLayoutsCanBeWonWithAFullDraw) {
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(AppConfig::LEVEL_SUM));
    int failures = 0;
    for (const Row& row : rows) {
        const float power = 2.0f * row.power;
        std::vector<Layout> layouts;
        // The corners of the level's ranges, both ways and up and down...
        for (float w : row.width) {
            for (float h : row.height) {
                for (float sx : {1.0f, -1.0f}) {
                    for (float sy : {1.0f, -1.0f}) {
                        layouts.push_back({sx * w, sy * h});
                    }
                }
            }
        }
        // ...and what the forest really lays out, which on side trees reaches past the width range.
        for (const Layout& l : ForestLayouts(row.level)) {
            layouts.push_back(l);
        }
        for (const Layout& l : layouts) {
            for (const bool boss : {false, true}) {
                for (const bool head : {true, false}) {
                    if (!AimFor(l, head, boss, power) && ++failures <= 10) {
                        ADD_FAILURE() << "level " << row.level << ": no full draw reaches the " << (boss ? "boss's " : "")
                                      << (head ? "head" : "body") << " at dx " << l.dx << ", dy " << l.dy;
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(LevelGeometryTest, TheSearchedAimHitsInTheRealEngine) {
    // The farthest corners of the first and last level, flown by the real arrow into real zones.
    GameObject::Create("Main Camera").AddComponent<Camera>();
    int heads = 0;
    int bodies = 0;
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::FromLambda([&] { ++heads; }));
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::FromLambda([&] { ++bodies; }));
    const std::vector<Row> rows = Rows();
    ASSERT_FALSE(rows.empty());
    int shots = 0;
    for (const Row& row : {rows.front(), rows.back()}) {
        for (const Layout l : {Layout{row.width[1], row.height[1]}, Layout{-row.width[1], -row.height[1]},
                               Layout{row.width[0], -row.height[0]}}) {
            for (const bool head : {true, false}) {
                SCOPED_TRACE("level " + std::to_string(row.level) + " dx " + std::to_string(l.dx) +
                             (head ? " head" : " body"));
                const auto aim = AimFor(l, head, false, 2.0f * row.power);
                ASSERT_TRUE(aim.has_value());
                const Arena a = ArenaFor(l);
                const Zone z = ZoneFor(l, head, false);
                Camera::main()->SetOrthographicSize((a.height - ArrowScript::kAreaMargin));
                GameObject& zone = GameObject::Create("Zone");
                zone.transform().SetPosition(z.centre);
                if (z.circle) {
                    auto& c = zone.AddComponent<CircleCollider2D>();
                    c.SetRadius(z.size.x);
                    c.SetIsTrigger(true);
                    zone.AddComponent<ShootHeadScript>();
                } else {
                    auto& b = zone.AddComponent<BoxCollider2D>();
                    b.SetSize(z.size);
                    b.SetIsTrigger(true);
                    zone.AddComponent<ShootBodyScript>();
                }
                GameObject& arrow = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
                arrow.transform().SetPosition(a.bow);
                arrow.GetComponent<ArrowScript>()->ShootStart(*aim, a.flipx, 2.0f * row.power, true, 0);
                const Ref<GameObject> flying = arrow;
                Tick(200, kStep);
                EXPECT_EQ(flying, nullptr);
                Object::DestroyImmediate(zone);
                ++shots;
                EXPECT_EQ(head ? heads : bodies, (shots + (head ? 1 : 0)) / 2) << "the zone reported the hit";
            }
        }
    }
}

}  // namespace
}  // namespace canopy::testing
