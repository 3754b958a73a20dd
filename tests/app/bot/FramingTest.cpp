// The duel's camera frames both characters whole: at the last designed level, where the enemies
// stand farthest and highest, the drawn art of the hero and of every enemy (the boss, larger than
// the monsters, included) lies inside the view at the design's screen, a tall phone and a
// landscape window, at every moment the player may shoot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/MainManageScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/skeleton/Slot.h"
#include "testing/GameSceneFixture.h"

namespace canopy::testing {
namespace {

struct Extent {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    void Add(Vector3 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
};

// The corners of every image the armature draws, as its display draws them.
void AddArt(Extent& e, const Armature& armature, const Affine2D& world) {
    for (const auto& s : armature.slots()) {
        const Slot& slot = *s;
        if (const Armature* child = slot.childArmature()) {
            AddArt(e, *child, world * slot.globalTransformMatrix());
            continue;
        }
        const DisplayData* display = slot.display();
        if (display == nullptr || display->type != DisplayType::Image) {
            continue;
        }
        const auto sprite = SkeletonFactory::Shared().GetSprite(display->atlasName, display->path);
        if (!sprite) {
            continue;
        }
        const Vector2 size = sprite->worldSize();
        const Vector2 pivot = sprite->pivot();
        const Affine2D m = world * slot.globalTransformMatrix();
        for (const float u : {-pivot.x, 1 - pivot.x}) {
            for (const float v : {-pivot.y, 1 - pivot.y}) {
                e.Add(m.Apply({u * size.x, v * size.y, 0}));
            }
        }
    }
}

Extent ArtOf(const GameObject& character) {
    Extent e;
    const auto* display = character.GetComponent<ArmatureComponent>();
    if (display != nullptr && display->armature() != nullptr) {
        display->armature()->UpdatePose();
        AddArt(e, *display->armature(), character.transform().localToWorldMatrix());
    }
    return e;
}

class FramingTest : public GameSceneTest {};

TEST_F(FramingTest, AtTheLastLevelTheHeroAndTheBossAreWholeOnEveryScreenShape) {
    struct Shape {
        int width;
        int height;
    };
    for (const Shape shape : {Shape{720, 1280}, Shape{1080, 2340}, Shape{1280, 720}}) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " seed " +
                         std::to_string(seed));
            Screen::SetSize(shape.width, shape.height);
            PlayerPrefs::DeleteAll();
            LocalData::instance().PutAchieveLevel(LocalData::instance().GetLevelSum());
            Start(seed);
            ASSERT_EQ(GameManageScript::Level, 100);
            AutoplayBot bot(BotSettings{1.0f, seed});
            TargetManageScript* target = game().Target->GetComponent<TargetManageScript>();
            const Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            int looked = 0;
            bool bossSeen = false;
            // How far the art reaches out of the view at worst (below 0: inside by that much).
            float worst = -100;
            std::string where;
            for (int i = 0; i < 60 * 120; ++i) {
                bot.Step();
                Tick();
                // While the player aims and the arrow flies, both stand where the duel framed them.
                if (!game().IsStartGame || !(game().IsCanShoot || game().IsShooting) ||
                    target->Target == nullptr) {
                    if (!game().IsStartGame && looked > 0) {
                        break;
                    }
                    continue;
                }
                const float half = camera->orthographicSize();
                const float halfWidth =
                    half * static_cast<float>(shape.width) / static_cast<float>(shape.height);
                const Vector3 centre = camera->transform().position();
                for (const GameObject* who : {game().Leading.get(), target->Target.get()}) {
                    const Extent e = ArtOf(*who);
                    ASSERT_LT(e.left, e.right) << who->name << " draws nothing";
                    const float out = std::max({centre.x - halfWidth - e.left, e.right - centre.x - halfWidth,
                                                centre.y - half - e.bottom, e.top - centre.y - half});
                    if (out > worst) {
                        worst = out;
                        where = who->name + " at frame " + std::to_string(i);
                    }
                }
                bossSeen = bossSeen || game().IsBoss;
                ++looked;
            }
            EXPECT_LE(worst, 0.0f) << "the art reaches " << worst << " units out of the view: " << where;
            EXPECT_TRUE(bossSeen) << "the level was played to its boss";
            EXPECT_GE(looked, 60);
        }
    }
}

// The close view behind the main menu shows the hero and the enemy who has just dropped onto his
// branch whole, on portrait phones, the design's screen and a landscape window, at the first level
// (the enemy near) and the last (the enemy farthest and highest), and stays closer than the duel.
TEST_F(FramingTest, TheMainViewsCloseShotHoldsBothCharactersWholeOnceTheEnemyHasArrived) {
    struct Shape {
        int width;
        int height;
    };
    for (const Shape shape : {Shape{390, 844}, Shape{360, 800}, Shape{720, 1280}, Shape{1280, 720}}) {
        for (const int level : {1, 100}) {
            for (const std::uint32_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " level " +
                             std::to_string(level) + " seed " + std::to_string(seed));
                Screen::SetSize(shape.width, shape.height);
                PlayerPrefs::DeleteAll();
                LocalData::instance().PutAchieveLevel(level);
                Start(seed);
                ASSERT_EQ(GameManageScript::Level, level);
                ASSERT_TRUE(scene_.mainView->activeSelf());
                Tick(static_cast<int>(std::ceil((TargetManageScript::kArrivalTime + 0.1f) / kFrame)));
                const GameObject* enemy = game().Target->GetComponent<TargetManageScript>()->Target.get();
                ASSERT_NE(enemy, nullptr);
                const Camera& camera = *scene_.camera;
                const float half = camera.orthographicSize();
                const float halfWidth =
                    half * static_cast<float>(shape.width) / static_cast<float>(shape.height);
                const Vector3 centre = camera.transform().position();
                for (const GameObject* who : {static_cast<const GameObject*>(game().Leading.get()), enemy}) {
                    const Extent e = ArtOf(*who);
                    ASSERT_LT(e.left, e.right) << who->name << " draws nothing";
                    EXPECT_GE(e.left, centre.x - halfWidth) << who->name << " is cut by the left edge";
                    EXPECT_LE(e.right, centre.x + halfWidth) << who->name << " is cut by the right edge";
                    EXPECT_GE(e.bottom, centre.y - half) << who->name << " is cut by the bottom edge";
                    EXPECT_LE(e.top, centre.y + half) << who->name << " is cut by the top edge";
                }
                // The entry glides out from it: the duel's view is never closer (where the enemy
                // stands far, the close view already shows the whole duel).
                GameObject::Find("MainView")->GetComponent<MainManageScript>()->OnClickGameBtn();
                Tick(75);
                ASSERT_TRUE(game().IsCanShoot);
                EXPECT_GE(camera.orthographicSize(), half * (1 - 1e-5f));
            }
        }
    }
}

}  // namespace
}  // namespace canopy::testing
