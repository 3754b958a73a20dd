// The duel is heard: a head shot's sound reaches the mix at the frame it is judged, and with the
// sound switched off on the main view nothing of it, nor anything else, does.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "FlowFixture.h"
#include "audio/SoundClipManager.h"
#include "game/duel/GameSound.h"
#include "platform/audio/AudioCapture.h"
#include "platform/ui/Button.h"
#include "testing/AudioLoopback.h"

namespace canopy::testing {
namespace {

class DuelSoundTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        UseLoopbackAudio();
        capture_ = &engine().GetSystem<AudioCapture>();
        file_ = std::filesystem::temp_directory_path() /
                ("canopy-duel-sound-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()) + ".wav");
        capture_->Start(file_.string());
    }
    void TearDown() override {
        capture_->Finish();
        std::filesystem::remove(file_);
        FlowTest::TearDown();
    }

    // Shoots the enemy's head; the capture's frame count when the hit was judged (the recorded
    // mix from there on is what the hit's frame and those after it played).
    std::size_t HeadShot() {
        ShootAt(ZoneOf("Head"));
        std::size_t before = capture_->frames();
        EXPECT_TRUE(WaitFor(
            [&] {
                if (game_->ShootHeadNum >= 1) {
                    return true;
                }
                before = capture_->frames();
                return false;
            },
            3.0f));
        Wait(0.7f);  // the whole head-hit sound
        return before;
    }

    // How much of `clip` the left channel of the recording holds from frame `at`: the projection of
    // the mix on the clip (about 0.6 for a centred clip played at full volume, 0 when absent).
    float Presence(const AudioClip& clip, std::size_t at) const {
        const auto& mix = capture_->samples();
        const auto& wave = clip.data();
        double dot = 0;
        double norm = 0;
        for (std::size_t i = 0; i < wave.size() && 2 * (at + i) < mix.size(); ++i) {
            dot += static_cast<double>(mix[2 * (at + i)]) * wave[i];
            norm += static_cast<double>(wave[i]) * wave[i];
        }
        return norm > 0 ? static_cast<float>(dot / norm) : 0.0f;
    }
    float PeakFrom(std::size_t at) const {
        int peak = 0;
        const auto& mix = capture_->samples();
        for (std::size_t i = 2 * at; i < mix.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
        }
        return static_cast<float>(peak) / 32767.0f;
    }

    AudioCapture* capture_ = nullptr;
    std::filesystem::path file_;
};

TEST_F(DuelSoundTest, AHeadShotIsHeardFromTheFrameItIsJudged) {
    BuildScene();
    Enter();
    EXPECT_GT(PeakFrom(0), 0.05f) << "the music plays";
    const std::size_t hit = HeadShot();

    const auto clip = SoundClipManager::instance()->GetClip(GameSound::HeadHit(1));
    ASSERT_NE(clip, nullptr) << "the head hit's sound was loaded";
    // Aligned with the hit's frame; a frame later the measure already falls to about 0.35 (the ding
    // is nearly periodic over a frame), and before the shot the clip is not in the mix at all.
    EXPECT_NEAR(Presence(*clip, hit), 0.6f, 0.12f);
    EXPECT_LT(Presence(*clip, hit + kFrameSamples), 0.45f);
    EXPECT_LT(std::fabs(Presence(*clip, hit - std::size_t{kFrameSamples} * 20)), 0.1f);
}

TEST_F(DuelSoundTest, WithTheSoundSwitchedOffNothingIsHeard) {
    BuildScene();
    GameObject* button = GameObject::Find("Canvas/MainView/SoundBtn");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Click();
    EXPECT_EQ(PlayerPrefs::GetString("IsMuteSoundEffctBool"), "True");
    const std::size_t quiet = capture_->frames();
    Enter();
    const std::size_t hit = HeadShot();

    const auto clip = AudioClip::Load("sound/" + GameSound::HeadHit(1));
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(std::fabs(Presence(*clip, hit)), 0.01f);
    EXPECT_LT(PeakFrom(quiet), 1e-4f) << "no music, no bow, no hit";
}

// Every sound the game asks for is among the generated assets, short where it should be and clear
// of full scale, so several can sound together over the music.
TEST(GameSounds, EverySoundTheGamePlaysIsBuiltAndLeavesHeadroom) {
    std::vector<std::string> names{GameSound::Click,      GameSound::LevelWon, GameSound::BowDraw,
                                   GameSound::BowRelease, GameSound::BodyHit,  GameSound::BossArrive,
                                   GameSound::BossHit,    GameSound::HeroHit};
    for (int run = 1; run <= GameSound::kHeadHitSteps; ++run) {
        names.push_back(GameSound::HeadHit(run));
    }
    EXPECT_EQ(GameSound::HeadHit(0), GameSound::HeadHit(1));
    EXPECT_EQ(GameSound::HeadHit(9), GameSound::HeadHit(GameSound::kHeadHitSteps));
    auto peakOf = [](const AudioClip& clip) {
        int peak = 0;
        for (const std::int16_t v : clip.data()) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        return static_cast<float>(peak) / 32767.0f;
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto clip = AudioClip::Load("sound/" + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 1.5f) << "an effect, not a piece";
        EXPECT_LT(peakOf(*clip), 0.6f);
        EXPECT_GT(peakOf(*clip), 0.2f);
    }
    for (const char* name : {GameSound::MainMusic, GameSound::DuelMusic}) {
        SCOPED_TRACE(name);
        const auto clip = AudioClip::Load(std::string("sound/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 10.0f);
        EXPECT_LT(peakOf(*clip), 0.4f);
    }
    // Rising with the run: each head hit's ring is higher than the one before.
    float last = 0;
    for (int run = 1; run <= GameSound::kHeadHitSteps; ++run) {
        const auto clip = AudioClip::Load("sound/" + GameSound::HeadHit(run));
        ASSERT_NE(clip, nullptr);
        // Zero crossings over the ringing part (after the thock) count the pitch.
        const auto& d = clip->data();
        int crossings = 0;
        for (std::size_t i = 4410; i + 1 < 13230 && i + 1 < d.size(); ++i) {
            crossings += (d[i] < 0) != (d[i + 1] < 0) ? 1 : 0;
        }
        EXPECT_GT(static_cast<float>(crossings), last * 1.05f) << "run " << run;
        last = static_cast<float>(crossings);
    }
}

}  // namespace
}  // namespace canopy::testing
