// The settings card through the real scene: opened from the main view and the pause card, each
// button changing its setting at once (the music, the effects, the haptics), the choices kept
// across a restart, and what vibration off and reduced motion take out of a duel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/BGMPlayer.h"
#include "audio/SoundClipManager.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/GameSettings.h"
#include "game/flow/views/SettingsViewScript.h"
#include "game/flow/views/SoundSwitchScript.h"
#include "game/flow/views/ViewManageScript.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/GameSceneFixture.h"

namespace canopy::testing {
namespace {

constexpr int kEntryFrames = 75;

class SettingsViewTest : public GameSceneTest {
protected:
    GameObject& At(const std::string& path) {
        Transform* t = GameObject::Find("Canvas")->transform().Find(path);
        if (t == nullptr) {
            ADD_FAILURE() << "no " << path;
            return *GameObject::Find("Canvas");
        }
        return t->gameObject();
    }
    std::string Label(const std::string& path) {
        const Text* text = At(path).GetComponentInChildren<Text>(true);
        return text != nullptr ? text->text() : "<none>";
    }
    SettingsViewScript& Settings() { return *At("SettingsView").GetComponent<SettingsViewScript>(); }
    static bool SoundSwitchOn() { return SoundSwitchScript::IsSoundOn(); }
};

TEST_F(SettingsViewTest, EachButtonChangesItsSettingAtOnceAndARestartKeepsThem) {
    Tap(At("MainView/SettingsBtn"));
    ASSERT_TRUE(Settings().IsOpen());
    EXPECT_EQ(Label("SettingsView/MusicValue"), "100%");
    EXPECT_EQ(Label("SettingsView/VibrationBtn"), "VIBRATION ON");
    for (int i = 0; i < 3; ++i) {
        Tap(At("SettingsView/MusicDown"));
    }
    Tap(At("SettingsView/EffectsDown"));
    Tap(At("SettingsView/EffectsUp"));
    Tap(At("SettingsView/EffectsUp"));  // at most 100
    Tap(At("SettingsView/EffectsDown"));
    Tap(At("SettingsView/VibrationBtn"));
    Tap(At("SettingsView/ImageEffectsBtn"));
    Tap(At("SettingsView/ReducedMotionBtn"));
    EXPECT_EQ(GameSettings::MusicVolume(), 70);
    EXPECT_EQ(GameSettings::EffectsVolume(), 90);
    EXPECT_FLOAT_EQ(BGMPlayer::MusicVolume, 0.7f);
    if (const AudioSource* music = BGMPlayer::playingAudio.get()) {
        EXPECT_FLOAT_EQ(music->volume, 0.7f) << "the music playing now";
    }
    EXPECT_FLOAT_EQ(SoundClipManager::EffectsVolume, 0.9f);
    ASSERT_NE(SoundClipManager::instance(), nullptr);
    for (const auto& player : SoundClipManager::instance()->playerList) {
        EXPECT_FLOAT_EQ(player->volume, 0.9f) << "the effects sounding now";
    }
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_EQ(Label("SettingsView/MusicValue"), "70%");
    EXPECT_EQ(Label("SettingsView/EffectsValue"), "90%");
    EXPECT_EQ(Label("SettingsView/VibrationBtn"), "VIBRATION OFF");
    EXPECT_EQ(Label("SettingsView/ImageEffectsBtn"), "IMAGE EFFECTS OFF");
    EXPECT_EQ(Label("SettingsView/ReducedMotionBtn"), "REDUCED MOTION ON");
    EXPECT_TRUE(SoundSwitchOn()) << "the sound switch keeps its own meaning";
    Tap(At("SettingsView/DoneBtn"));
    EXPECT_FALSE(Settings().IsOpen());
    EXPECT_TRUE(scene_.mainView->activeSelf());

    Start(2);  // the next run, on the same store
    EXPECT_FLOAT_EQ(BGMPlayer::MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(SoundClipManager::EffectsVolume, 0.9f);
    EXPECT_FALSE(Haptics::IsEnabled());
    // From the pause card this time.
    Tap(*scene_.playButton);
    Tick(kEntryFrames);
    auto* views = GameObject::Find("ViewManage")->GetComponent<ViewManageScript>();
    ASSERT_TRUE(views->CanPause());
    views->Pause();
    Tick();
    Tap(At("PauseView/Buttons/SettingsBtn"));
    ASSERT_TRUE(Settings().IsOpen());
    EXPECT_EQ(Label("SettingsView/MusicValue"), "70%");
    EXPECT_EQ(Label("SettingsView/ReducedMotionBtn"), "REDUCED MOTION ON");
}

// Esc closes the card and does nothing else: over the pause the duel stays paused, over the main
// view the main view stays.
TEST_F(SettingsViewTest, EscClosesTheCardAndLeavesWhatIsUnderIt) {
    const auto esc = [&] {
        Input::InjectKeyDown(KeyCode::Escape);
        Tick();
        Input::InjectKeyUp(KeyCode::Escape);
        Tick();
    };
    Tap(At("MainView/SettingsBtn"));
    ASSERT_TRUE(Settings().IsOpen());
    esc();
    EXPECT_FALSE(Settings().IsOpen());
    EXPECT_TRUE(scene_.mainView->activeSelf());
    EXPECT_FALSE(SettingsViewScript::HoldsBackKey());

    Tap(*scene_.playButton);
    Tick(kEntryFrames);
    auto* views = GameObject::Find("ViewManage")->GetComponent<ViewManageScript>();
    views->Pause();
    Tick();
    Tap(At("PauseView/Buttons/SettingsBtn"));
    ASSERT_TRUE(Settings().IsOpen());
    esc();
    EXPECT_FALSE(Settings().IsOpen());
    EXPECT_TRUE(scene_.pauseView->activeSelf()) << "the pause under the card stays";
    esc();
    EXPECT_FALSE(scene_.pauseView->activeSelf()) << "and the next Esc resumes the duel";
}

// Over the main view the card leaves the title band whole (the title, its shadow and the tagline
// on it): an opaque card across the band showed the title cut in half. On the screen, each size.
TEST_F(SettingsViewTest, TheCardLeavesTheMainViewsTitleWholeOnEachScreen) {
    struct Box {
        float left, bottom, right, top;
    };
    const auto box = [&](const std::string& path) {
        Vector3 c[4];
        At(path).GetComponent<RectTransform>()->GetWorldCorners(c);
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{1170, 2532}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h);
        Start(4);
        Tap(At("MainView/SettingsBtn"));
        ASSERT_TRUE(Settings().IsOpen());
        const Box card = box("SettingsView/Card");
        EXPECT_GE(card.left, 0.0f);
        EXPECT_GE(card.bottom, 0.0f);
        EXPECT_LE(card.right, static_cast<float>(s.w));
        EXPECT_LE(card.top, static_cast<float>(s.h));
        for (const char* part :
             {"MainView/TitleBand", "MainView/Title", "MainView/TitleShadow", "MainView/Tagline"}) {
            const Box b = box(part);
            EXPECT_TRUE(b.bottom >= card.top || b.top <= card.bottom || b.left >= card.right ||
                        b.right <= card.left)
                << part << " at " << b.bottom << ".." << b.top << ", the card's top at " << card.top;
        }
    }
    Screen::SetSize(720, 1280);
}

// A fourth head shot in a row shakes the screen, flashes and buzzes: vibration off takes the buzz,
// reduced motion the shake and the flash, each on its own.
TEST_F(SettingsViewTest, VibrationOffAndReducedMotionEachTakeTheirPartOutOfAHit) {
    struct Case {
        bool vibration;
        bool reducedMotion;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.vibration ? "vibration" : "no vibration") +
                     (c.reducedMotion ? ", reduced motion" : ""));
        GameSettings::SetVibration(c.vibration);
        GameSettings::SetReducedMotion(c.reducedMotion);
        Start(3);
        Tap(*scene_.playButton);
        Tick(kEntryFrames);
        auto* target = game().Target->GetComponent<TargetManageScript>();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->HasTarget());
        Transform* root = target->transform().parent()->parent();
        haptics_->Clear();
        EXPECT_EQ(target->CreatEffect("HIT1", "m_tou", {}, false) != nullptr, !c.reducedMotion)
            << "the flash";
        target->FourShootHead();
        float furthest = 0;
        for (int i = 0; i < 12; ++i) {
            Tick();
            furthest = std::max(furthest, std::abs(root->position().x));
        }
        EXPECT_EQ(!haptics_->impacts().empty(), c.vibration) << "the buzz";
        EXPECT_EQ(furthest > 0.05f, !c.reducedMotion) << "the shake, " << furthest;
    }
}

}  // namespace
}  // namespace canopy::testing
