// The enemies' hit zones against their art: the head zone covers every drawn part of the head (the
// face, eyes, mouth, beard and whatever hat or crown a dressing gives it) and the body zone the
// torso, clothes and belt, for every display a dressing can choose, facing either way. The art is
// measured from the opaque pixels of the packed atlases, placed by the skeleton's setup pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ActorTemplates.h"
#include "content/DuelTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/skeleton/Slot.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void Add(const Box& b) {
        Add(b.x0, b.y0);
        Add(b.x1, b.y1);
    }
    [[nodiscard]] bool empty() const { return x0 > x1; }
    [[nodiscard]] Box Mirrored() const { return {-x1, y0, -x0, y1}; }
    [[nodiscard]] std::string str() const {
        return "[" + std::to_string(x0) + ", " + std::to_string(y0) + "] .. [" + std::to_string(x1) + ", " +
               std::to_string(y1) + "]";
    }
};

// Where the opaque pixels of `display` on `slot` lie, in the enemy's own space.
Box ArtOf(const Slot& slot, const DisplayData& display) {
    Box box;
    const auto sprite = SkeletonFactory::Shared().GetSprite(display.atlasName, display.path);
    if (sprite == nullptr || sprite->texture() == nullptr) {
        return box;
    }
    const Texture2D& texture = *sprite->texture();
    const Rect r = sprite->rect();
    const Vector2 size = sprite->worldSize();
    const Vector2 pivot = sprite->pivot();
    const Affine2D m = slot.globalTransformMatrix();
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            if (texture.GetPixel(x, y).a < 0.5f) {
                continue;
            }
            // The pixel's corners, so a part one pixel wide still has a size.
            for (const float cx : {0.0f, 1.0f}) {
                for (const float cy : {0.0f, 1.0f}) {
                    const float u = (static_cast<float>(x) + cx - r.x) / r.width;
                    const float v = (static_cast<float>(y) + cy - r.y) / r.height;
                    const Vector3 p = m.Apply({(u - pivot.x) * size.x, (v - pivot.y) * size.y, 0});
                    box.Add(p.x, p.y);
                }
            }
        }
    }
    return box;
}

// The zone's trigger box, in the enemy's own space.
Box ZoneOf(const GameObject& enemy, const char* name) {
    Box box;
    const Transform* t = enemy.transform().Find(name);
    const auto* collider = t != nullptr ? t->gameObject().GetComponent<BoxCollider2D>() : nullptr;
    if (collider == nullptr) {
        return box;
    }
    const Vector3 at = t->localPosition();
    const Vector2 c{at.x + collider->offset().x, at.y + collider->offset().y};
    const Vector2 half{collider->size().x / 2, collider->size().y / 2};
    box.Add(c.x - half.x, c.y - half.y);
    box.Add(c.x + half.x, c.y + half.y);
    return box;
}

class HitZoneArtTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDuelTemplates();
    }
    void TearDown() override {
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
};

TEST_F(HitZoneArtTest, HeadAndBodyZonesCoverTheDrawnHeadAndBodyOfEveryEnemy) {
    struct Part {
        const char* zone;
        std::vector<std::string> slots;
    };
    const Part parts[] = {
        {"Head", {"m_tou", "m_maozi", "m_yanjing", "m_zuiba", "m_huzi"}},
        {"Body", {"m_shangshen", "m_yifu", "m_yaodai"}},
    };
    // Part of a pixel of slack for the rasteriser's anti-aliased edges.
    constexpr float kSlack = 0.015f;
    std::vector<std::string_view> enemies(ActorTemplates::kMonsters.begin(), ActorTemplates::kMonsters.end());
    enemies.push_back(ActorTemplates::kBoss);
    for (const std::string_view path : enemies) {
        SCOPED_TRACE(std::string(path));
        GameObject& enemy = Object::Instantiate(*Resources::Load(path));
        auto* display = enemy.GetComponent<ArmatureComponent>();
        ASSERT_NE(display, nullptr);
        Armature& armature = *display->armature();
        armature.UpdatePose();
        for (const Part& part : parts) {
            SCOPED_TRACE(part.zone);
            const Box zone = ZoneOf(enemy, part.zone);
            ASSERT_FALSE(zone.empty());
            Box art;
            for (const std::string& name : part.slots) {
                Slot* slot = armature.GetSlot(name);
                ASSERT_NE(slot, nullptr) << name;
                // Every display a dressing can choose for the slot.
                for (const DisplayData& d : slot->displays()) {
                    const Box b = ArtOf(*slot, d);
                    ASSERT_FALSE(b.empty()) << name << " " << d.name << ": no opaque pixels found";
                    art.Add(b);
                    art.Add(b.Mirrored());  // the enemy faces either way
                }
            }
            EXPECT_LE(zone.x0, art.x0 + kSlack) << "art " << art.str() << " zone " << zone.str();
            // Where head and body meet (a beard's tip over the chest), the body zone takes over.
            const float bottom =
                part.zone == std::string("Head") ? std::max(art.y0, ZoneOf(enemy, "Body").y1) : art.y0;
            EXPECT_LE(zone.y0, bottom + kSlack) << "art " << art.str() << " zone " << zone.str();
            EXPECT_GE(zone.x1, art.x1 - kSlack) << "art " << art.str() << " zone " << zone.str();
            EXPECT_GE(zone.y1, art.y1 - kSlack) << "art " << art.str() << " zone " << zone.str();
        }
        // The two zones do not overlap: which one an arrow enters first decides a head shot.
        const Box head = ZoneOf(enemy, "Head");
        const Box body = ZoneOf(enemy, "Body");
        EXPECT_GE(head.y0, body.y1 - 1e-4f) << "head " << head.str() << " body " << body.str();
        Object::DestroyImmediate(enemy);
    }
}

}  // namespace
}  // namespace canopy::testing
