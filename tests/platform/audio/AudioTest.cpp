/*
 * Follows sound from files to the mixed output: clips are decoded, sources play, loop, pause and
 * change clips, and a capture writes the mix to a file. Sound goes to a loopback device, so audio
 * time moves with the frames a test mixes and not with the clock. MixFrame() yields one frame of
 * the mix, and ToneLevel() measures how strong one pitch is in it, which lets a test tell two
 * voices in the same mix apart.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Synth.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "testing/AudioLoopback.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::kHeard;
using testing::MixFrame;
using testing::ToneClip;
using testing::ToneLevel;

// A fresh asset root per test, holding whatever sound files the test writes.
class AudioTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing::UseLoopbackAudio();
        // The listener's volume is static and would carry over from an earlier test, while the
        // levels below are measured against full volume.
        AudioListener::SetVolume(1);
        // The test name and the process id together keep tests that run at the same time out of
        // each other's files.
        root_ =
            std::filesystem::temp_directory_path() /
            ("canopy-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // Clears whatever an interrupted run with the same name may have left, so a test finds
        // only the files it writes.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sound");
        Resources::SetAssetRoots({root_.string()});
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(root_);
    }
    std::string File(const std::string& name) { return (root_ / "sound" / name).string(); }
    // Binary mode keeps each byte as given. The temporary stream closes at the end of its
    // statement, so the file is complete before the rescan makes it loadable.
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(File(name), std::ios::binary) << bytes;
        Resources::Rescan();
    }
    // Puts a new source on its own object, so several can sound at once. The clip may be null,
    // which one test relies on.
    AudioSource& Source(std::shared_ptr<AudioClip> clip) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }

    std::filesystem::path root_;
};

TEST_F(AudioTest, ClipsLoadFromWavAndOggFilesAndSoundAsWritten) {
    const auto tone = testing::ToneSamples(600, 0.5f, 0.5f);
    // Stereo samples are interleaved, left then right, so each value is written twice to give both
    // channels the same tone.
    std::vector<std::int16_t> stereo;
    for (const auto s : testing::ToneSamples(600, 0.5f, 0.5f, 22050)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    ASSERT_TRUE(WriteWavFile(File("mono.wav"), tone, 1, 44100));
    ASSERT_TRUE(WriteWavFile(File("stereo22k.wav"), stereo, 2, 22050));
    std::vector<float> floats(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // Scales 16-bit samples to the range of about -1 to 1 that the Vorbis writer is given;
        // 32767 becomes 1.0.
        floats[i] = static_cast<float>(tone[i]) / 32767.0f;
    }
    ASSERT_TRUE(soundgen::WriteOggVorbis(File("vorbis.ogg"), floats, 44100, 0.5f));
    Resources::Rescan();

    struct Case {
        const char* path;
        int channels;
        int frequency;
    };
    for (const Case c :
         {Case{"sound/mono", 1, 44100}, Case{"sound/stereo22k", 2, 22050}, Case{"sound/vorbis", 1, 44100}}) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::Load(c.path);
        ASSERT_NE(clip, nullptr);
        // substr(6) drops the six characters of "sound/", as a clip is named after its file alone.
        EXPECT_EQ(clip->name(), std::string(c.path).substr(6));
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
        EXPECT_TRUE(clip->LoadAudioData());

        auto& source = Source(clip);
        source.Play();
        // The tone is written at 0.5, so mono arrives at about 0.5 x 0.6 = 0.3 and stereo at about
        // 0.5. The bounds of 0.25 and 0.55 take in both.
        const float level = ToneLevel(MixFrame(), 600);
        // A centred mono source reaches each stereo channel at about 0.6 of its level (OpenAL
        // Soft's panning); stereo channels go straight through.
        EXPECT_GT(level, 0.25f);
        EXPECT_LT(level, 0.55f);
        // Stopped so that the next case measures its own clip and not this one's remainder.
        source.Stop();
        EXPECT_LT(ToneLevel(MixFrame(), 600), kHeard);
    }
}

TEST_F(AudioTest, APlayedClipReachesTheMixAtOnceAndEndsWithItsLength) {
    auto& source = Source(ToneClip("beep", 600, 0.1f));  // six frames
    EXPECT_LT(ToneLevel(MixFrame(), 600), kHeard);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // At 60 frames a second, 0.1 s fills exactly six frames, so the tone must be in each of them
    // and gone in the seventh.
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_GT(ToneLevel(MixFrame(), 600), 0.2f) << "frame " << frame;
    }
    EXPECT_LT(testing::Peak(MixFrame()), 0.01f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ADeviceOpeningOnAWorkerIsWaitedForByWhatNeedsIt) {
    // The fixture has opened a device already, so it is closed first to give the worker something
    // to do.
    AudioDevice::Close();
    const std::uint32_t before = AudioDevice::generation();
    AudioDevice::OpenSoon();
    // Asked at once, while the worker may still be opening: the answer waits for it.
    EXPECT_TRUE(AudioDevice::IsOpen());
    auto& source = Source(ToneClip("early", 600, 0.1f));
    source.Play();
    EXPECT_GT(ToneLevel(MixFrame(), 600), 0.2f);
    AudioDevice::OpenSoon();  // open already: nothing
    // The generation goes up with each opening; a rise of exactly one shows that the second
    // OpenSoon() did not open the device again.
    EXPECT_EQ(AudioDevice::generation(), before + 1) << "opened once";
}

TEST_F(AudioTest, LoopingGoesOnUntilStoppedAndVolumeScales) {
    // The clip lasts 0.05 s, or three frames, so the twenty frames mixed below pass its end
    // several times.
    auto& source = Source(ToneClip("hum", 600, 0.05f));
    source.loop = true;
    source.volume = 0.5f;
    source.Play();
    const float first = ToneLevel(MixFrame(), 600);
    for (int frame = 0; frame < 20; ++frame) {
        (void)MixFrame();
    }
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(ToneLevel(MixFrame(), 600), 0.1f);

    auto& full = Source(ToneClip("hum2", 900, 0.05f));
    full.loop = true;
    full.Play();
    const auto both = MixFrame();
    // Half volume should give half the level, so twice the 600 Hz tone equals the 900 Hz one. Both
    // are read from the same mix, told apart by pitch.
    EXPECT_NEAR(ToneLevel(both, 600) * 2, ToneLevel(both, 900), 0.02f);
    // The level from the very first frame must match as well, so neither looping nor a second
    // voice changes it.
    EXPECT_NEAR(first * 2, ToneLevel(both, 900), 0.02f);

    source.Stop();
    full.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(testing::Peak(MixFrame()), 0.01f);
}

TEST_F(AudioTest, PlayingAgainWithAnotherClipCutsTheFirstOff) {
    auto& source = Source(ToneClip("long", 600, 1.0f));
    source.Play();
    EXPECT_GT(ToneLevel(MixFrame(), 600), kHeard);
    source.clip = ToneClip("other", 1200, 1.0f);
    source.Play();
    const auto mix = MixFrame();
    // Checked in the first frame after the second Play(): the old clip is cut off there and does
    // not fade or run on.
    EXPECT_LT(ToneLevel(mix, 600), kHeard);
    EXPECT_GT(ToneLevel(mix, 1200), 0.2f);
    EXPECT_EQ(source.playingClip()->name(), "other");
    EXPECT_EQ(source.playCount(), 2);
}

TEST_F(AudioTest, PausingHoldsEveryVoiceWhereItIs) {
    auto& source = Source(ToneClip("beep", 600, 0.1f));
    source.Play();
    (void)MixFrame();
    (void)MixFrame();
    AudioDevice::SetPaused(true);
    // Mixing while paused gives silence and uses up none of the clip, and the source still counts
    // as playing.
    EXPECT_LT(testing::Peak(MixFrame()), 1e-6f);
    EXPECT_TRUE(source.isPlaying());
    AudioDevice::SetPaused(false);
    // Two of the six frames were heard before the pause, so exactly four remain, and silence must
    // follow them.
    for (int frame = 2; frame < 6; ++frame) {
        EXPECT_GT(ToneLevel(MixFrame(), 600), 0.2f) << "frame " << frame;
    }
    EXPECT_LT(testing::Peak(MixFrame()), 0.01f);
}

TEST_F(AudioTest, BadFilesAreNamedOnTheLogAndGiveNoClip) {
    WriteBytes("noise.wav", "this is not a sound at all");
    // The length of 20 is needed because the data holds zero bytes, at which a plain C string
    // would end. The file stops right after the size of its format chunk, before any format field.
    WriteBytes("cut.wav", std::string("RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0", 20));
    // Opens with the mark of an Ogg page, so it looks like the right kind of file, and then fails
    // in decoding.
    WriteBytes("broken.ogg", std::string("OggS") + std::string(200, '\x7f'));
    const auto tone = testing::ToneSamples(600, 0.1f);
    std::vector<std::int16_t> three;
    for (const auto s : tone) {
        // A well-formed file with three interleaved channels: it is refused for its channel count,
        // not for damage.
        three.insert(three.end(), {s, s, s});
    }
    ASSERT_TRUE(WriteWavFile(File("surround.wav"), three, 3, 44100));
    Resources::Rescan();

    for (const char* path : {"sound/noise", "sound/cut", "sound/broken", "sound/surround"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so every bad file has to produce its own message.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(log.Contains("audio: cannot read the sound", LogLevel::Error));
        EXPECT_TRUE(log.Contains(std::string(path).substr(6)));
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("sound/absent"), nullptr);
    // A missing file also gives null but logs no error, which sets it apart from a file that
    // exists and cannot be read.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A source without a clip plays nothing and does not fail.
    auto& source = Source(nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(testing::Peak(MixFrame()), 1e-6f);
}

TEST_F(AudioTest, WithoutADeviceEverythingPlaysSilently) {
    AudioDevice::Use(AudioOutput::Off);
    auto clip = ToneClip("beep", 600, 0.1f);
    EXPECT_FALSE(clip->LoadAudioData());
    auto& source = Source(clip);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // With the output off, asking for 100 samples returns an empty buffer and not 100 samples of
    // silence.
    EXPECT_TRUE(AudioDevice::Render(100).empty());

    // The same clip and source work once a device is there again.
    testing::UseLoopbackAudio();
    // The clip was made and first played without a device, so its data has to reach the new device
    // now.
    source.Play();
    EXPECT_GT(ToneLevel(MixFrame(), 600), 0.2f);
}

TEST_F(AudioTest, ACaptureRecordsTheMixWithTheFramesTiming) {
    auto& capture = engine().GetSystem<AudioCapture>();
    const std::string file = File("capture.wav");
    capture.Start(file);
    auto& source = Source(ToneClip("beep", 600, 0.25f));
    Tick(30);
    source.Play();
    Tick(30);
    // The recording is finished before the file is read back.
    ASSERT_TRUE(capture.Finish());

    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto recorded = AudioClip::Decode("capture", bytes);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->channels(), 2);
    // samples() counts per channel: 60 frames of 735 samples make 44100, one second of sound.
    EXPECT_EQ(recorded->samples(), 44100);
    // The tone starts with the frame after Play (frame 30 mixes at its end) and lasts 15 frames.
    auto frameLevel = [&](int frame) {
        const auto& d = recorded->data();
        // Each sample has a left and a right value, so frame 30 starts at value 30 x 735 x 2 =
        // 44100.
        const std::ptrdiff_t frameValues = std::ptrdiff_t{testing::kFrameSamples} * 2;
        std::vector<float> mix(d.begin() + frame * frameValues, d.begin() + (frame + 1) * frameValues);
        for (float& v : mix) {
            v /= 32767.0f;
        }
        return ToneLevel(mix, 600);
    };
    // The tone lasts 0.25 s x 60 = 15 frames, 30 to 44. Silence is checked at 28 and 46, leaving
    // one frame of slack on either side.
    EXPECT_LT(frameLevel(28), kHeard);
    EXPECT_GT(frameLevel(30), 0.2f);
    EXPECT_GT(frameLevel(44), 0.2f);
    EXPECT_LT(frameLevel(46), kHeard);
    EXPECT_GT(capture.peak(), 0.25f);
}

}  // namespace
}  // namespace canopy
