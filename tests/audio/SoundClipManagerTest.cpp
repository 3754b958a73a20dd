#include <gtest/gtest.h>

#include <fstream>

#include "AudioFixture.h"
#include "audio/SoundConfig.h"
#include "platform/log/LogCapture.h"

namespace canopy {
namespace {

using testing::kHeard;
using testing::ToneLevel;

class SoundClipManagerTest : public testing::AudioFrameworkTest {
protected:
    // The frame after the next: one to take in a change, then the one measured.
    std::vector<float> Settled() {
        (void)Frame();
        return Frame();
    }
};

// Effect k is a tone of 600 + 120 k Hz, so the mix tells which effects sound.
float EffectHz(int k) {
    return 600.0f + 120.0f * static_cast<float>(k);
}

TEST_F(SoundClipManagerTest, TheRingTakesPlayersInOrderAndTheEleventhCutsOffTheFirst) {
    for (int k = 0; k < 12; ++k) {
        WriteTone("e" + std::to_string(k), EffectHz(k), 2.0f, 0.06f);
    }
    auto& manager = MakeManager();
    ASSERT_EQ(manager.playerList.size(), 10u);
    EXPECT_EQ(manager.transform().childCount(), 10);

    for (int k = 0; k < 10; ++k) {
        manager.playGameSoundEffect("e" + std::to_string(k), false);
    }
    auto mix = Frame();
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(ToneLevel(mix, EffectHz(k)), kHeard) << "effect " << k;
    }

    manager.playGameSoundEffect("e10", false);
    manager.playGameSoundEffect("e11", false);
    mix = Frame();
    EXPECT_LT(ToneLevel(mix, EffectHz(0)), kHeard) << "cut off by the eleventh";
    EXPECT_LT(ToneLevel(mix, EffectHz(1)), kHeard) << "cut off by the twelfth";
    for (int k = 2; k < 12; ++k) {
        EXPECT_GT(ToneLevel(mix, EffectHz(k)), kHeard) << "effect " << k;
    }
    EXPECT_EQ(manager.playerList[0]->playingClip()->name(), "e10");
    EXPECT_EQ(manager.playerList[1]->playingClip()->name(), "e11");
    EXPECT_EQ(manager.playerList[2]->playingClip()->name(), "e2");
    EXPECT_EQ(manager.FreePlayerIndex, 2);

    // An index set past the ring starts it again at the first player.
    manager.FreePlayerIndex = 10;
    manager.playGameSoundEffect("e3", false);
    EXPECT_EQ(manager.playerList[0]->playingClip()->name(), "e3");
    EXPECT_EQ(manager.FreePlayerIndex, 1);
}

TEST_F(SoundClipManagerTest, MuteIsStoredAtOnceAndALaterManagerStartsMuted) {
    WriteTone("Click1", 600);
    auto& manager = MakeManager();
    EXPECT_FALSE(manager.IsMuteSoundEffct());
    manager.SetIsMuteSoundEffct(true);
    EXPECT_EQ(PlayerPrefs::GetString("IsMuteSoundEffctBool"), "True");

    SoundConfig::Play(SoundConfig::Click);
    EXPECT_LT(testing::Peak(Frame()), 1e-6f);
    EXPECT_EQ(manager.FreePlayerIndex, 0) << "a muted effect takes no player";

    // A new run: the store is read back from its file and the scene is made again.
    PlayerPrefs::Close();
    // The old engine is destroyed before the next is built; assigning directly would construct the
    // new one while the old still lived. The reference `manager` belongs to the old run and must
    // not be used from here on.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
    auto& again = MakeManager();
    EXPECT_TRUE(again.IsMuteSoundEffct());
    SoundConfig::Play(SoundConfig::Click);
    EXPECT_LT(testing::Peak(Frame()), 1e-6f);

    again.SetIsMuteSoundEffct(false);
    // Click1 is the only clip on disk, so a 600 Hz tone here means that Click2 plays that same
    // clip.
    SoundConfig::Play(SoundConfig::Click2);
    EXPECT_GT(ToneLevel(Frame(), 600), kHeard);
}

TEST_F(SoundClipManagerTest, ClipsAreLoadedOnceAndServedFromTheCache) {
    WriteTone("water1", 600);
    WriteTone("water2", 720);
    auto preset = testing::ToneClip("preset", 840, 1.0f, 0.1f);
    auto& manager = MakeManager([&](SoundClipManager& m) { m.audioArray = {preset, nullptr}; });
    EXPECT_EQ(manager.GetClip("preset"), preset);
    EXPECT_TRUE(preset->loaded()) << "clips of audioArray get their audio data on creation";
    EXPECT_EQ(manager.GetClip("water1"), nullptr) << "GetClip never loads";

    manager.playGameSoundEffect("water1", false);
    const auto first = manager.GetClip("water1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->loaded());

    // Gone from the resources, still played from the cache.
    std::filesystem::remove(dir_ / "assets" / "sound" / "water1.wav");
    Resources::Rescan();
    manager.playGameSoundEffect("water1", false);
    EXPECT_EQ(manager.playerList[1]->playingClip(), first);
    EXPECT_GT(ToneLevel(Frame(), 600), kHeard);

    // GetLoadedClip keeps the first clip of a name.
    auto other = testing::ToneClip("water1", 960, 1.0f);
    EXPECT_EQ(manager.GetLoadedClip(other), first);
    auto fresh = testing::ToneClip("fresh", 960, 1.0f);
    ASSERT_FALSE(fresh->loaded());
    EXPECT_EQ(manager.GetLoadedClip(fresh), fresh);
    EXPECT_TRUE(fresh->loaded()) << "a clip the cache takes gets its audio data";
    EXPECT_EQ(manager.GetClip("fresh"), fresh);
    EXPECT_EQ(manager.GetClip("water2"), nullptr);
}

TEST_F(SoundClipManagerTest, AMissingOrBadClipIsLoggedAndPlaysSilentlyOnTheNextPlayer) {
    WriteTone("good", 600);
    std::ofstream(dir_ / "assets" / "sound" / "bad.wav") << "RIFF but nothing after";
    Resources::Rescan();
    auto& manager = MakeManager([](SoundClipManager& m) { m.NumPlayer = 3; });

    // The capture begins after the manager is made, so the counts cover only the four plays below.
    LogCapture log;
    manager.playGameSoundEffect("good", false);
    manager.playGameSoundEffect("nothing", false);
    manager.playGameSoundEffect("nothing", false);
    manager.playGameSoundEffect("bad", false);
    EXPECT_TRUE(log.Contains("no sound clip at sound/nothing", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("cannot read the sound", LogLevel::Error));
    EXPECT_TRUE(log.Contains("bad.wav"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "each missing name is reported once";
    // The plays take players 0, 1, 2 and then 0 again, which leaves 1 as the next. A clip that
    // fails to load still uses up a player.
    EXPECT_EQ(manager.FreePlayerIndex, 1) << "four plays on three players";
    // Player 0 was sounding "good" until the unreadable clip replaced it with null, which is why
    // the mix below is silent.
    EXPECT_EQ(manager.playerList[0]->playingClip(), nullptr) << "the fourth play cut the first";
    EXPECT_LT(testing::Peak(Frame()), 1e-6f);
}

TEST_F(SoundClipManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
    auto& first = MakeManager();
    auto& secondObject = GameObject::Create("SecondManager");
    secondObject.SetActive(false);
    secondObject.AddComponent<SoundClipManager>();
    secondObject.SetActive(true);
    // A Ref reads as null once its object is destroyed, so it can be checked after the tick, when
    // secondObject itself may no longer be touched.
    Ref<GameObject> second(&secondObject);
    Tick();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(SoundClipManager::instance(), &first);
    EXPECT_EQ(first.gameObject().scene(), &engine().persistentScene());
    // MakeManager adds only the SoundClipManager, so the manager itself put this component on its
    // object.
    EXPECT_NE(first.GetComponent<AndroidSoundCenter>(), nullptr);

    // The manager outlives a scene load.
    engine().ResetScene("Next");
    Tick();
    EXPECT_EQ(SoundClipManager::instance(), &first);
}

TEST_F(SoundClipManagerTest, WithoutPlayersOrWithoutAManagerNothingPlays) {
    WriteTone("Click1", 600);
    SoundConfig::Play(SoundConfig::Click);  // no manager: nothing, no failure
    // With no players the ring is empty and GetAFreePlayer gives null, a result the play call has
    // to accept without failing.
    auto& manager = MakeManager([](SoundClipManager& m) { m.NumPlayer = 0; });
    manager.playGameSoundEffect("Click1", false);
    EXPECT_EQ(manager.GetAFreePlayer(), nullptr);
    EXPECT_LT(testing::Peak(Frame()), 1e-6f);
}

// A volume change reaches what sounds now, not only what starts later: a long effect of the ring, a
// sound player's effect and the looping music each follow their volume, and muting the effects
// silences the two effects at once while the music plays on. The device eases a change of gain in
// over a few milliseconds, so levels are read on the frame after the change.
TEST_F(SoundClipManagerTest, VolumeAndMuteReachTheSoundsPlayingNow) {
    WriteTone("long", 600, 3.0f, 0.1f);
    auto& manager = MakeManager();
    SoundPlayer::IsSoundEffectOn = true;
    MakeComponent<SoundPlayer>(
        "Player", [](SoundPlayer& p) { p.audioClip = testing::ToneClip("chime", 720, 3.0f, 0.1f); });
    manager.playGameSoundEffect("long", false);
    auto& music = MakeComponent<BGMPlayer>("Music", [](BGMPlayer& p) {
        p.PlayType = AudioPlayType::SinglePlay_Loop;
        p.SingleClip = testing::ToneClip("loop", 840, 0.5f, 0.1f);
    });
    (void)music;
    auto mix = Frame();
    const float effect = ToneLevel(mix, 600);
    const float player = ToneLevel(mix, 720);
    const float loop = ToneLevel(mix, 840);
    ASSERT_GT(effect, kHeard);
    ASSERT_GT(player, kHeard);
    ASSERT_GT(loop, kHeard);

    SoundClipManager::SetEffectsVolume(0.25f);
    BGMPlayer::SetMusicVolume(0.5f);
    mix = Settled();
    EXPECT_NEAR(ToneLevel(mix, 600), effect * 0.25f, effect * 0.05f) << "the ring's effect playing now";
    EXPECT_NEAR(ToneLevel(mix, 720), player * 0.25f, player * 0.05f) << "the sound player's effect";
    EXPECT_NEAR(ToneLevel(mix, 840), loop * 0.5f, loop * 0.05f) << "the music";

    SoundClipManager::SetEffectsVolume(0);
    mix = Settled();
    EXPECT_LT(ToneLevel(mix, 600), kHeard / 10);
    EXPECT_LT(ToneLevel(mix, 720), kHeard / 10);
    SoundClipManager::SetEffectsVolume(1);
    mix = Settled();
    EXPECT_NEAR(ToneLevel(mix, 600), effect, effect * 0.05f) << "and back up";

    manager.SetIsMuteSoundEffct(true);
    mix = Settled();
    EXPECT_LT(ToneLevel(mix, 600), kHeard / 10) << "muting silences the effect sounding";
    EXPECT_LT(ToneLevel(mix, 720), kHeard / 10);
    EXPECT_GT(ToneLevel(mix, 840), kHeard) << "the effects' switch leaves the music";
}

}  // namespace
}  // namespace canopy
