// The shipped levels against the duel's geometry: every layout the forest makes for a level's
// "width" and "height" can be won with a full draw, at the head and at the body.
//
// The characters are the actor templates: the hero looses from his arrow bone ("jian"), which turns
// with his chest ("shangshen") as he aims; the head and body zones are the trigger boxes "Head" and
// "Body" of the monster and boss templates, where they stand relative to the enemy's stand point.
// Speed is a full draw, 2 x "power"; the aim is held within +-80 degrees.
// The play area is the one the controller sets for the pair (the camera widened to the pair's distance
// plus its margin, CountCameraWidth, the pair centred on the origin). The layouts include what the real
// forest lays out over 8 seeds per level; CANOPY_GEOMETRY_SEEDS=N runs N for a deeper search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/DataManager.h"
#include "config/ResourceHelper.h"
#include "config/app/AppConfig.h"
#include "content/ActorTemplates.h"
#include "content/ArrowTemplates.h"
#include "content/DuelTemplates.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/Bone.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

constexpr float kStep = 0.02f;
constexpr float kMaxAim = 80.0f;
struct Zone {
    Vector2 centre;  // world
    Vector2 size;    // full size of the box
    [[nodiscard]] bool Contains(Vector2 p) const {
        return std::fabs(p.x - centre.x) <= size.x / 2 && std::fabs(p.y - centre.y) <= size.y / 2;
    }
};

// What the templates say, relative to the character's own origin (its stand point).
struct Shapes {
    Vector2 chest;     // the hero's chest bone
    Vector2 arrowArm;  // arrow bone minus chest bone, unturned, facing right
    Zone head[3];      // hnpc_m, hnpc_s, boss: centre relative to the stand point
    Zone body[3];
};
Shapes gShapes;

// A layout as the controller centres it: hero's stand point at -d/2, enemy's at +d/2.
struct Layout {
    float dx;  // enemy stand point minus hero stand point
    float dy;
};

struct Arena {
    Vector2 heroStand;
    bool flipx;
    float width;  // the arrow's play area
    float height;
};

Arena ArenaFor(Layout l) {
    const float pair = std::fabs(l.dx);
    const float cameraWidth = GameManageScript::CountCameraWidth(pair);
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float ortho = cameraWidth > 7.2f ? cameraWidth / (2.0f * aspect) : 6.4f;
    return {{-l.dx / 2, -l.dy / 2},
            l.dx < 0,
            ortho * ArrowScript::kDesignAspect + ArrowScript::kAreaMargin,
            ortho + ArrowScript::kAreaMargin};
}

// Where the arrow starts for an aim `elevation` degrees above level: the chest turned by it.
Vector2 BowAt(const Arena& a, float elevation) {
    const float r = elevation * 3.14159265f / 180.0f;
    const Vector2 arm{gShapes.arrowArm.x * std::cos(r) - gShapes.arrowArm.y * std::sin(r),
                      gShapes.arrowArm.x * std::sin(r) + gShapes.arrowArm.y * std::cos(r)};
    const float side = a.flipx ? -1.0f : 1.0f;
    return {a.heroStand.x + side * (gShapes.chest.x + arm.x), a.heroStand.y + gShapes.chest.y + arm.y};
}

// kind: 0, 1 the monsters, 2 the boss.
Zone ZoneFor(Layout l, bool head, int kind) {
    const Zone& z = head ? gShapes.head[kind] : gShapes.body[kind];
    return {{l.dx / 2 + z.centre.x, l.dy / 2 + z.centre.y}, z.size};
}

// The arrow's position after n steps from `from`, as ArrowScript integrates it.
Vector2 After(Vector2 from, Vector2 v, float gravity, int n) {
    const float fn = static_cast<float>(n);
    return {from.x + v.x * kStep * fn,
            from.y + v.y * kStep * fn + gravity * kStep * kStep * fn * (fn + 1) / 2};
}

// The angle handed to ArrowScript::ShootStart for an aim `elevation` above level: facing left, a
// rising shot has a negative angle.
float AngleOf(const Arena& a, float elevation) {
    return a.flipx ? -elevation : elevation;
}

Vector2 Launch(const Arena& a, float elevation, float power) {
    const float r = AngleOf(a, elevation) * 3.14159265f / 180.0f;
    const float d = a.flipx ? -1.0f : 1.0f;
    return {d * std::cos(r) * power, d * std::sin(r) * power};
}

bool OutOfArea(const Arena& a, Vector2 p) {
    return p.x >= a.width || p.x <= -a.width || p.y <= -a.height;
}

// Whether the arrow enters the zone before it leaves the play area (each step's segment sampled
// twenty times: steps are at most 0.31 long, zones at least 0.36 across).
bool Hits(const Arena& a, const Zone& z, float elevation, float power) {
    const Vector2 v = Launch(a, elevation, power);
    const Vector2 bow = BowAt(a, elevation);
    Vector2 p = bow;
    for (int n = 1; n < 400; ++n) {
        const Vector2 next = After(bow, v, ArrowTemplates::kGravity, n);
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
std::optional<float> CrossingHeight(const Arena& a, float x, float elevation, float power) {
    const Vector2 v = Launch(a, elevation, power);
    const Vector2 bow = BowAt(a, elevation);
    Vector2 p = bow;
    for (int n = 1; n < 400; ++n) {
        const Vector2 next = After(bow, v, ArrowTemplates::kGravity, n);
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
// halving, and confirm the hit by following the arrow. The answer is the elevation.
std::optional<float> AimFor(Layout l, bool head, int kind, float power) {
    const Arena a = ArenaFor(l);
    const Zone z = ZoneFor(l, head, kind);
    auto miss = [&](float elevation) -> std::optional<float> {
        const auto y = CrossingHeight(a, z.centre.x, elevation, power);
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
            if (Hits(a, z, elevation, power)) {
                return elevation;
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
        state_.Begin({});
        RegisterDuelTemplates();
        ReadShapes();
    }

    // The hero's bones and the enemies' zones from the actor templates.
    static void ReadShapes() {
        const GameObject* hero = Resources::Load(ActorTemplates::kLeading);
        ASSERT_NE(hero, nullptr);
        const auto* display = hero->GetComponentInChildren<ArmatureComponent>(true);
        ASSERT_TRUE(display != nullptr && display->armature() != nullptr) << "the hero's skeleton";
        display->armature()->UpdatePose();
        const Bone* chest = display->armature()->GetBone("shangshen");
        const Bone* arrow = display->armature()->GetBone("jian");
        ASSERT_TRUE(chest != nullptr && arrow != nullptr);
        gShapes.chest = {chest->globalX(), chest->globalY()};
        gShapes.arrowArm = {arrow->globalX() - chest->globalX(), arrow->globalY() - chest->globalY()};
        const std::string_view enemies[3] = {ActorTemplates::kMonsters[0], ActorTemplates::kMonsters[1],
                                             ActorTemplates::kBoss};
        for (int k = 0; k < 3; ++k) {
            const GameObject* enemy = Resources::Load(enemies[k]);
            ASSERT_NE(enemy, nullptr) << enemies[k];
            for (const bool head : {true, false}) {
                const Transform* zone = enemy->transform().Find(head ? "Head" : "Body");
                ASSERT_NE(zone, nullptr) << enemies[k];
                const auto* box = zone->gameObject().GetComponent<BoxCollider2D>();
                ASSERT_NE(box, nullptr);
                const Vector3 at = zone->localPosition();
                const Vector2 scale = zone->lossyScale();
                Zone& z = head ? gShapes.head[k] : gShapes.body[k];
                z = {{at.x + box->offset().x, at.y + box->offset().y},
                     {std::fabs(box->size().x * scale.x), std::fabs(box->size().y * scale.y)}};
            }
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        state_.End();
    }
    ProcessState state_;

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
        const auto seeds = static_cast<std::uint32_t>(
            std::getenv("CANOPY_GEOMETRY_SEEDS") ? std::atoi(std::getenv("CANOPY_GEOMETRY_SEEDS")) : 8);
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
            for (int kind = 0; kind < 3; ++kind) {
                for (const bool head : {true, false}) {
                    if (!AimFor(l, head, kind, power) && ++failures <= 10) {
                        ADD_FAILURE() << "level " << row.level << ": no full draw reaches the "
                                      << (kind == 2   ? "boss's "
                                          : kind == 0 ? "hnpc_m's "
                                                      : "hnpc_s's ")
                                      << (head ? "head" : "body") << " at dx " << l.dx << ", dy " << l.dy;
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(LevelGeometryTest, TheSearchedAimHitsTheRealTemplatesInTheEngine) {
    // Far and near corners of the first and last level, flown by the real arrow into a monster and
    // the boss made from their templates.
    GameObject::Create("Main Camera").AddComponent<Camera>();
    int heads = 0;
    int bodies = 0;
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::FromLambda([&] { ++heads; }));
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::FromLambda([&] { ++bodies; }));
    const std::vector<Row> rows = Rows();
    ASSERT_FALSE(rows.empty());
    for (const Row& row : {rows.front(), rows.back()}) {
        for (const Layout l : {Layout{row.width[1], row.height[1]}, Layout{-row.width[1], -row.height[1]},
                               Layout{row.width[0], -row.height[0]}}) {
            for (const int kind : {0, 2}) {
                for (const bool head : {true, false}) {
                    SCOPED_TRACE("level " + std::to_string(row.level) + " dx " + std::to_string(l.dx) +
                                 (kind == 2 ? " boss" : " monster") + (head ? " head" : " body"));
                    const auto elevation = AimFor(l, head, kind, 2.0f * row.power);
                    ASSERT_TRUE(elevation.has_value());
                    const Arena a = ArenaFor(l);
                    Camera::main()->SetOrthographicSize(a.height - ArrowScript::kAreaMargin);
                    GameObject& enemy = ResourceHelper::LoadRes(kind == 2 ? ActorTemplates::kBoss
                                                                          : ActorTemplates::kMonsters[0]);
                    enemy.transform().SetPosition({l.dx / 2, l.dy / 2, 0});
                    GameObject& arrow = ResourceHelper::LoadRes(ArrowTemplates::kArrow);
                    arrow.transform().SetPosition(BowAt(a, *elevation));
                    arrow.GetComponent<ArrowScript>()->ShootStart(AngleOf(a, *elevation), a.flipx,
                                                                  2.0f * row.power, true, 0);
                    const Ref<GameObject> flying = arrow;
                    const int before = head ? heads : bodies;
                    Tick(200, kStep);
                    EXPECT_EQ(flying, nullptr);
                    EXPECT_EQ((head ? heads : bodies) - before, 1) << "the aimed zone reported the hit";
                    Object::DestroyImmediate(enemy);
                }
            }
        }
    }
}

}  // namespace
}  // namespace canopy::testing
