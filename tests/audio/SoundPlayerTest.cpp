/*
 * Checks when a SoundPlayer sounds, on what object and through which route. A player starts by
 * itself, at once or after a delay, or on a button click, and the sound comes from an AudioSource
 * or from the Android bridge. SoundPlayer::IsSoundEffectOn is static and the fixture turns it off,
 * so each test that expects sound turns it on first. Clips are looked up by name in the manager
 * that SetUp makes.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/android/AudioCenterAndroid.h"
#include "platform/ui/Button.h"

namespace canopy {
namespace {

using testing::kHeard;
using testing::ToneLevel;

class SoundPlayerTest : public testing::AudioFrameworkTest {
protected:
    // The base class goes first because it creates the engine and clears the shared statics; the
    // manager needs both done before it goes live.
    void SetUp() override {
        AudioFrameworkTest::SetUp();
        MakeManager();
        clip_ = testing::ToneClip("pling", 600, 0.5f, 0.1f);
    }
    // Counts the objects named "TempSoundPlayer" in the active scene.
    int TempObjects() {
        int n = 0;
        for (const GameObject* root : engine().activeScene().GetRootGameObjects()) {
            // A destroyed object can stay in the scene's list until its removal is carried out, so
            // those already marked are not counted.
            n += root->name == "TempSoundPlayer" && !root->IsDestroyPending() ? 1 : 0;
        }
        return n;
    }
    std::shared_ptr<AudioClip> clip_;
};

TEST_F(SoundPlayerTest, ADelayedPlayerStartsOnTheFrameItsDelayRunsOutThenSwitchesOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        SoundPlayer::IsSoundEffectOn = on;
        auto& player = MakeComponent<SoundPlayer>("Delayed", [&](SoundPlayer& p) {
            p.audioClip = clip_;
            p.DelayTime = 0.5f;
        });
        // Frames of 1/8 s: the delay is used up exactly at the fourth.
        for (int frame = 1; frame <= 3; ++frame) {
            // Three ticks use 0.375 s of the 0.5 s, so the player is still enabled and has no
            // source. The values are exact in binary, which makes the fourth tick land on zero.
            Tick(1, 0.125f);
            EXPECT_TRUE(player.enabled()) << "frame " << frame;
            EXPECT_EQ(player.playingAudio, nullptr);
        }
        Tick(1, 0.125f);
        EXPECT_FALSE(player.enabled());
        if (on) {
            ASSERT_NE(player.playingAudio, nullptr);
            EXPECT_EQ(player.playingAudio->playCount(), 1);
            EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);
        } else {
            // With the switch off the delay still runs down and the player still disables itself,
            // but no source is ever assigned.
            EXPECT_EQ(player.playingAudio, nullptr);
            EXPECT_LT(testing::Peak(testing::MixFrame()), 1e-6f);
        }
        Object::DestroyImmediate(player.gameObject());
    }
}

TEST_F(SoundPlayerTest, APlayerWithoutDelayPlaysWhenCreatedAndUsesTheCachedClip) {
    SoundPlayer::IsSoundEffectOn = true;
    // Both clips are named "pling" but differ in pitch, so the mix shows which one was used: the
    // cached 900 Hz clip wins over the player's own 600 Hz clip.
    SoundClipManager::instance()->GetLoadedClip(testing::ToneClip("pling", 900, 0.5f, 0.1f));
    auto& player = MakeComponent<SoundPlayer>("AtStart", [&](SoundPlayer& p) { p.audioClip = clip_; });
    EXPECT_FALSE(player.enabled());
    // No tick has run yet, so the sound was started while the object was going live.
    ASSERT_NE(player.playingAudio, nullptr);
    EXPECT_EQ(&player.playingAudio->gameObject(), &player.gameObject());
    const auto mix = testing::MixFrame();
    EXPECT_GT(ToneLevel(mix, 900), kHeard) << "the manager's clip of that name";
    EXPECT_LT(ToneLevel(mix, 600), kHeard);
}

TEST_F(SoundPlayerTest, EachClickPlaysOnATemporaryObjectThatIsRemovedLater) {
    SoundPlayer::IsSoundEffectOn = true;
    auto& buttonObject = GameObject::Create("Button");
    auto& button = buttonObject.AddComponent<Button>();
    auto& player = MakeComponent<SoundPlayer>("OnClick", [&](SoundPlayer& p) {
        p.playtype = SoundEffectPlayType::PlayOnClick;
        p.audioClip = clip_;
        p.button = Ref<GameObject>(&buttonObject);
        p.IsNeedCreateNewObject = true;
        p.newObjectdeadTime = 1.0f;
    });
    // The click player is disabled as soon as it is live, yet it goes on answering the button.
    EXPECT_FALSE(player.enabled());
    EXPECT_EQ(TempObjects(), 0);

    button.Click();
    Tick(30);  // half a second
    button.Click();
    EXPECT_EQ(TempObjects(), 2);
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);
    // The first object has now lived 30 + 31 = 61 frames, one past its second of 60, and the
    // second only 31. The next 30 ticks take the second to 61 as well.
    Tick(31);
    EXPECT_EQ(TempObjects(), 1) << "the first lived its second";
    Tick(30);
    EXPECT_EQ(TempObjects(), 0);

    // Once the player is gone its button plays nothing.
    Object::DestroyImmediate(player.gameObject());
    // The button outlives the player, so a click must not reach the destroyed component or leave a
    // new temporary object.
    button.Click();
    EXPECT_EQ(TempObjects(), 0);
}

TEST_F(SoundPlayerTest, TheAndroidBridgePlaysANameItLoadedUnlessThePlayerOptsOut) {
    WriteTone("pling", 600, 0.5f);
    // The list says pling.mp3, the file is pling.wav and the clip is called pling: they match on
    // the name without its extension. The list has to be filled before InitAndroid, which loads
    // what it names.
    SoundClipManager::instance()->andriodAudioArray = {"pling.mp3"};
    auto& center = *SoundClipManager::instance()->GetComponent<AndroidSoundCenter>();
    center.InitAndroid();
    SoundPlayer::IsSoundEffectOn = true;

    auto& bridged = MakeComponent<SoundPlayer>("Bridged", [&](SoundPlayer& p) { p.audioClip = clip_; });
    // The bridge handled the sound, so the player neither made nor kept an AudioSource; the tone
    // in the mix below comes from the plugin.
    EXPECT_EQ(bridged.playingAudio, nullptr);
    EXPECT_EQ(bridged.GetComponent<AudioSource>(), nullptr);
    const auto plugin = AudioCenterAndroid::Latest();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->calls().back(), "playSound(1, 1)");
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);

    auto& own = MakeComponent<SoundPlayer>("Own", [&](SoundPlayer& p) {
        p.audioClip = clip_;
        p.DontUseAndroidSoundPool = true;
    });
    EXPECT_NE(own.playingAudio, nullptr);
    // The second player added no call to the plugin, because it opted out and used a source of its
    // own.
    EXPECT_EQ(plugin->calls().size(), 2u) << "one load, one play";
}

}  // namespace
}  // namespace canopy
