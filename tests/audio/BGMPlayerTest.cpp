/*
 * Steps the music player frame by frame and follows the one source all players share,
 * BGMPlayer::playingAudio. Each Frame() ticks the engine and then mixes 1/60 s of sound, so clip
 * lengths translate into exact frame counts: 0.05 s is three frames. The tests read starts from
 * the source's play count and tell clips apart by pitch. They cover lists in order and at random,
 * the music switch, the start delay, and one player taking over from another.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/core/Random.h"

namespace canopy {
namespace {

using testing::kHeard;
using testing::ToneLevel;

class BGMPlayerTest : public testing::AudioFrameworkTest {
protected:
    // Clips a, b, c: tones of 600, 720 and 840 Hz lasting three frames each.
    std::vector<std::shared_ptr<AudioClip>> Clips(int n, float seconds = 0.05f) {
        // Clips are built in memory, so these tests need no files under sound/. Names and pitches
        // both follow the index: clip 2 is "c" at 840 Hz.
        std::vector<std::shared_ptr<AudioClip>> clips;
        clips.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            clips.push_back(testing::ToneClip(std::string(1, static_cast<char>('a' + i)),
                                              600.0f + 120.0f * static_cast<float>(i), seconds, 0.1f));
        }
        return clips;
    }
    BGMPlayer& Music(AudioPlayType type, std::vector<std::shared_ptr<AudioClip>> clips,
                     const std::string& name = "Music") {
        return MakeComponent<BGMPlayer>(name, [&](BGMPlayer& p) {
            p.PlayType = type;
            // The single modes read SingleClip and the list modes read MultyClips, so a single
            // mode uses just the first clip passed in.
            if (type == AudioPlayType::SinglePlay_Once || type == AudioPlayType::SinglePlay_Loop) {
                p.SingleClip = clips.empty() ? nullptr : clips[0];
            } else {
                p.MultyClips = std::move(clips);
            }
        });
    }
    // Runs frames (mixing each) and notes which clip the shared source starts and at which frame.
    std::vector<std::pair<int, std::string>> Starts(int frames) {
        std::vector<std::pair<int, std::string>> starts;
        Ref<AudioSource> last = BGMPlayer::playingAudio;
        // Taking the current count as the baseline keeps a start from before this call out of the
        // result.
        int seen = last ? last->playCount() : 0;
        for (int f = 0; f < frames; ++f) {
            (void)Frame();
            AudioSource* source = BGMPlayer::playingAudio.get();
            // A start is a new source or a higher count on the same one. The count alone would
            // miss a takeover, where the old and the new source can both stand at 1. A source that
            // has not played yet is skipped.
            if (source != nullptr && source->playCount() > 0 &&
                (last != source || source->playCount() != seen)) {
                last = Ref<AudioSource>(source);
                seen = source->playCount();
                starts.emplace_back(f, source->playingClip() ? source->playingClip()->name() : "none");
            }
        }
        return starts;
    }
};

TEST_F(BGMPlayerTest, AListInOrderStartsEachClipOnTheFrameTheLastIsFoundStopped) {
    // Twelve frames hold four starts of a three-frame clip, enough to see the list wrap from "c"
    // back to "a".
    Music(AudioPlayType::MultyPlay_Loop, Clips(3));
    const auto starts = Starts(12);
    // Each clip lasts exactly the three frames of mix after the one it starts on; the next frame
    // finds it stopped and starts the next clip.
    const std::vector<std::pair<int, std::string>> expected{{0, "a"}, {3, "b"}, {6, "c"}, {9, "a"}};
    EXPECT_EQ(starts, expected);
}

TEST_F(BGMPlayerTest, AListInRandomOrderNeverRepeatsAnIndex) {
    auto& two = Music(AudioPlayType::MultyPlay_Random, Clips(2));
    std::vector<std::string> order;
    for (const auto& [frame, name] : Starts(40)) {
        order.push_back(name);
    }
    ASSERT_GE(order.size(), 6u);
    // With two clips, never repeating an index leaves strict alternation as the only possible
    // order, so the result can be checked without a seed.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i % 2 == 0 ? "a" : "b") << "start " << i;
    }
    // The first player is removed at once so that it takes no part in what follows.
    Object::DestroyImmediate(two.gameObject());

    // With three clips, after index 0 a draw of 0 becomes 1: 1 twice as often as 2.
    auto& three = Music(AudioPlayType::MultyPlay_Random, Clips(3), "Three");
    Random::InitState(7);
    int ones = 0;
    int twos = 0;
    for (int i = 0; i < 3000; ++i) {
        // The index is put back to 0 before each draw, so all 3000 draws start from the same
        // place.
        three.multPlayingindex = 0;
        three.MoveToNextIndex();
        const int next = three.GetNextIndex();
        ones += next == 1 ? 1 : 0;
        twos += next == 2 ? 1 : 0;
    }
    // The sum also shows that index 0 never came up again.
    EXPECT_EQ(ones + twos, 3000);
    // Draws 0 and 1 both give 1 and draw 2 gives 2, so about 2000 of 3000 are expected. The
    // standard deviation is about 26, which puts the tolerance near 3.5 of them.
    EXPECT_NEAR(ones, 2000, 90);
}

TEST_F(BGMPlayerTest, AListOfOneLoopsItAndAnEmptyListPlaysNothing) {
    auto& one = Music(AudioPlayType::MultyPlay_Loop, Clips(1));
    const auto starts = Starts(20);
    // Twenty frames are far longer than the three-frame clip, yet there is one start: the source
    // loops by itself and the player does not start it again.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(BGMPlayer::playingAudio->loop);
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);
    Object::DestroyImmediate(one.gameObject());

    // The shared source is cleared so that nothing left from the first player can be taken for a
    // start by the empty list.
    BGMPlayer::playingAudio = Ref<AudioSource>();
    Music(AudioPlayType::MultyPlay_Loop, {}, "Empty");
    EXPECT_TRUE(Starts(5).empty());
    EXPECT_LT(testing::Peak(testing::MixFrame()), 1e-6f);
}

TEST_F(BGMPlayerTest, TheSwitchStopsTheMusicAndRestartsItFromTheBeginning) {
    Music(AudioPlayType::SinglePlay_Once, Clips(1, 0.5f));  // 30 frames of sound
    for (int f = 0; f < 20; ++f) {
        (void)Frame();
    }
    ASSERT_NE(BGMPlayer::playingAudio, nullptr);
    EXPECT_TRUE(BGMPlayer::playingAudio->isPlaying());

    BGMPlayer::IsMusicOn = false;
    // The switch is a plain static; this call applies it to the shared source, both when stopping
    // and when restarting.
    BGMPlayer::FlushBGMPlaying();
    EXPECT_FALSE(BGMPlayer::playingAudio->isPlaying());
    EXPECT_LT(testing::Peak(Frame()), 1e-6f);

    BGMPlayer::IsMusicOn = true;
    BGMPlayer::FlushBGMPlaying();
    // From its beginning: the whole half second again, not the ten frames that were left.
    for (int f = 0; f < 29; ++f) {
        EXPECT_GT(ToneLevel(Frame(), 600), kHeard) << "frame " << f;
    }
    (void)Frame();
    // The 29 frames above and one more make up the 30 of the whole clip. Had it resumed, sound
    // would have ended after ten.
    EXPECT_FALSE(BGMPlayer::playingAudio->isPlaying());
}

TEST_F(BGMPlayerTest, AWaitingPlayerDoesNotCountDownWhileTheMusicIsOff) {
    BGMPlayer::IsMusicOn = false;
    auto& music = MakeComponent<BGMPlayer>("Music", [&](BGMPlayer& p) {
        p.PlayType = AudioPlayType::SinglePlay_Loop;
        p.SingleClip = Clips(1, 1.0f)[0];
        p.DelayTime = 0.25f;
    });
    // Ten ticks of 0.125 s are five times the delay, yet neither the state nor DelayTime moves
    // while the music is off.
    Tick(10, 0.125f);
    EXPECT_EQ(music.state, PlayingState::WaitPlaying);
    EXPECT_FLOAT_EQ(music.DelayTime, 0.25f);
    BGMPlayer::IsMusicOn = true;
    // Two ticks add up to exactly 0.25 s and the player still waits; the next tick starts it.
    // These steps are exact in binary, so rounding cannot shift the frame.
    Tick(2, 0.125f);
    EXPECT_EQ(music.state, PlayingState::WaitPlaying);
    Tick(1, 0.125f);
    EXPECT_EQ(music.state, PlayingState::Playing);
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);
}

TEST_F(BGMPlayerTest, ASecondPlayerTakesOverAndRemovesTheFirstOnesSource) {
    auto& first = Music(AudioPlayType::SinglePlay_Loop, Clips(1, 1.0f));
    (void)Frame();
    // The player was given no source, so the one found here was added when it began to play.
    AudioSource* firstSource = first.GetComponent<AudioSource>();
    ASSERT_NE(firstSource, nullptr);
    EXPECT_EQ(BGMPlayer::playingAudio, firstSource);

    auto& second = MakeComponent<BGMPlayer>("Duel", [&](BGMPlayer& p) {
        p.PlayType = AudioPlayType::SinglePlay_Loop;
        p.SingleClip = testing::ToneClip("duel", 900, 1.0f, 0.1f);
    });
    const auto mix = Frame();
    // Once the frame is over the first player's source is gone, while the player component itself
    // remains.
    EXPECT_EQ(first.GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(BGMPlayer::playingAudio, second.GetComponent<AudioSource>());
    EXPECT_LT(ToneLevel(mix, 600), kHeard);
    EXPECT_GT(ToneLevel(mix, 900), kHeard);
}

TEST_F(BGMPlayerTest, TheFirstOnesMusicStopsAtOnceAndASourceOnTheObjectIsUsed) {
    auto& first = Music(AudioPlayType::SinglePlay_Loop, Clips(1, 1.0f));
    (void)Frame();
    const Ref<AudioSource> firstSource = BGMPlayer::playingAudio;
    ASSERT_TRUE(firstSource->isPlaying());
    auto& second = MakeComponent<BGMPlayer>("Duel", [&](BGMPlayer& p) {
        p.gameObject().AddComponent<AudioSource>();  // placed in the editor
        p.PlayType = AudioPlayType::SinglePlay_Loop;
        p.SingleClip = testing::ToneClip("duel", 900, 1.0f, 0.1f);
    });
    // Called directly, without a tick, so the old source can be examined after it is stopped but
    // before the frame's end removes it.
    second.StartPlay();
    EXPECT_FALSE(firstSource->isPlaying()) << "stopped before its removal at the end of the frame";
    // One source means the player took the one already on its object instead of adding another.
    EXPECT_EQ(second.gameObject().GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(BGMPlayer::playingAudio, second.GetComponent<AudioSource>());
    (void)first;
}

TEST_F(BGMPlayerTest, PlayOnceNeverRestartsAndAListGoesOnWhenItsSourceIsGone) {
    Music(AudioPlayType::SinglePlay_Once, Clips(1));
    EXPECT_EQ(Starts(20).size(), 1u);
    EXPECT_FALSE(BGMPlayer::playingAudio->isPlaying());

    // One-second clips last 60 frames, so within these few frames no clip ends by itself and a
    // second start can only come from the lost source.
    auto& list = Music(AudioPlayType::MultyPlay_Loop, Clips(2, 1.0f), "List");
    EXPECT_EQ(Starts(2).size(), 1u);
    // Only the source component is destroyed; the player and its object live on.
    Object::DestroyImmediate(BGMPlayer::playingAudio.get());
    const auto starts = Starts(2);
    ASSERT_EQ(starts.size(), 1u);
    // The list moves on to the next clip and does not start "a" again, on a new source that sits
    // on the same object.
    EXPECT_EQ(starts[0].second, "b");
    EXPECT_EQ(&BGMPlayer::playingAudio->gameObject(), &list.gameObject());
}

}  // namespace
}  // namespace canopy
