// The duel's image effects on the real game scene, played by the bot: bloom and an idle ripple on
// the game camera, a head shot's ripple starting where the head was hit and dying away, a body shot
// starting none, nor a body hit that also touched the head; and the choice of --effects kept in the
// preferences and read back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/effects/DuelEffects.h"
#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "effects/WaterWaveEffect.h"
#include "game/duel/ShootHeadScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/EventCenter.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "testing/GameSceneFixture.h"
#include "testing/PrefsFixture.h"

namespace canopy::testing {
namespace {

class DuelEffectsTest : public GameSceneTest {
protected:
    // The screen pixel of the enemy's head now; nullopt while there is no enemy.
    std::optional<Vector3> HeadOnScreen() {
        const Camera* camera = Camera::main();
        const auto* targets =
            game().Target != nullptr ? game().Target->GetComponent<TargetManageScript>() : nullptr;
        if (camera == nullptr || targets == nullptr || targets->Target == nullptr) {
            return std::nullopt;
        }
        const auto* head = targets->Target->GetComponentInChildren<ShootHeadScript>();
        if (head == nullptr) {
            return std::nullopt;
        }
        return camera->WorldToScreenPoint(head->transform().position());
    }
};

TEST_F(DuelEffectsTest, AHeadShotRipplesFromTheHeadItHitAndABodyShotStartsNone) {
    struct Case {
        AutoplayBot::Aim aim;
        int ripples;
        const char* name;
    };
    for (const Case c : {Case{AutoplayBot::Aim::Head, 1, "head"}, Case{AutoplayBot::Aim::Body, 0, "body"}}) {
        SCOPED_TRACE(c.name);
        Start(3);
        DuelEffects* effects = DuelEffects::Install();
        ASSERT_NE(effects, nullptr);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(&effects->gameObject(), &camera->gameObject()) << "on the game camera";
        const auto* bloom = camera->GetComponent<BloomEffect>();
        ASSERT_NE(bloom, nullptr);
        EXPECT_TRUE(bloom->enabled());
        EXPECT_EQ(bloom->shader, EffectShaders::Bloom());
        auto* water = camera->GetComponent<WaterWaveEffect>();
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->shader, EffectShaders::Wave());
        EXPECT_FALSE(water->enabled()) << "no ripple is drawn before a head shot";

        AutoplayBot bot(BotSettings{1.0f, 3});
        bot.ForceNextShot(c.aim);
        std::optional<Vector3> head;
        for (int i = 0; i < 60 * 20 && game().ShootMonsterNum == 0; ++i) {
            if (const auto now = HeadOnScreen()) {
                head = now;
            }
            bot.Step();
            Tick();
        }
        ASSERT_EQ(game().ShootMonsterNum, 1) << "the shot hit";
        EXPECT_EQ(effects->ripples(), c.ripples);
        EXPECT_EQ(water->enabled(), c.ripples > 0);
        if (c.ripples > 0) {
            ASSERT_TRUE(head.has_value());
            // The head stands still while the arrow flies: the ripple starts where it was.
            EXPECT_NEAR(water->startPos.x * static_cast<float>(Screen::width()), head->x, 4.0f);
            EXPECT_NEAR(water->startPos.y * static_cast<float>(Screen::height()), head->y, 4.0f);
            EXPECT_GT(water->totalFactorNow, 0.0f);
        }
        // Full strength for 0.35 s, gone 0.15 s later: then the ripple is no longer drawn.
        Tick(36);
        EXPECT_FALSE(water->enabled());
        EXPECT_LE(water->totalFactorNow, 0.0f);
        EXPECT_TRUE(bloom->enabled()) << "the bloom stays";
    }
}

// An arrow that strikes the body and touches the head zone on its way reports both zones; the duel
// counts the body hit it met first, and the ripple (a head shot's) does not start.
TEST_F(DuelEffectsTest, ABodyHitThatAlsoTouchesTheHeadDoesNotRipple) {
    Start(3);
    DuelEffects* effects = DuelEffects::Install();
    ASSERT_NE(effects, nullptr);
    AutoplayBot bot(BotSettings{1.0f, 3});
    bot.ForceNextShot(AutoplayBot::Aim::Body);
    for (int i = 0; i < 60 * 20 && !game().IsShooting; ++i) {
        bot.Step();
        Tick();
    }
    ASSERT_TRUE(game().IsShooting) << "the arrow flies";
    EventCenter::Broadcast(EventName::ShootBody);
    EventCenter::Broadcast(EventName::ShootHead);
    EXPECT_EQ(game().ShootMonsterNum, 1) << "one hit";
    EXPECT_EQ(game().ShootHeadNum, 0) << "counted as a body hit";
    EXPECT_EQ(effects->ripples(), 0);
    Tick(3);
    EXPECT_EQ(effects->ripples(), 0) << "nor once the arrow itself lands";
    EXPECT_FALSE(Camera::main()->GetComponent<WaterWaveEffect>()->enabled());
}

TEST_F(DuelEffectsTest, WithoutAMainCameraNothingIsInstalled) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->gameObject().SetActive(false);
    EXPECT_EQ(DuelEffects::Install(), nullptr);
    camera->gameObject().SetActive(true);
    EXPECT_EQ(camera->GetComponent<BloomEffect>(), nullptr);
}

class EffectsChoiceTest : public PrefsTest {};

TEST_F(EffectsChoiceTest, TheChoiceIsKeptAndReadBackOnAtFirst) {
    // One store through a sequence of runs: each run's --effects (or none) and what it answers.
    struct Run {
        const char* choice;
        bool wanted;
        int kept;  // -1: nothing stored
    };
    const Run runs[] = {{"", true, -1}, {"off", false, 0}, {"", false, 0}, {"on", true, 1}, {"", true, 1}};
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string("--effects '") + run.choice + "'");
        EXPECT_EQ(DuelEffects::Wanted(run.choice), run.wanted);
        if (run.kept < 0) {
            EXPECT_FALSE(PlayerPrefs::HasKey(DuelEffects::kPreferenceKey));
        } else {
            EXPECT_EQ(PlayerPrefs::GetInt(DuelEffects::kPreferenceKey, -1), run.kept);
        }
    }
    // Kept across a close and a reopen of the store, as across program starts.
    PlayerPrefs::Close();
    EXPECT_TRUE(DuelEffects::Wanted(""));
    EXPECT_FALSE(DuelEffects::Wanted("off"));
    PlayerPrefs::Close();
    EXPECT_FALSE(DuelEffects::Wanted(""));
}

}  // namespace
}  // namespace canopy::testing
