// The duel is heard: a head shot's sound reaches the mix at the frame it is judged, every other
// moment of a run (the start of play, a draw let go, a free and a fatal miss, the enemy's draw and
// its answer, the pause and its end, the game-over card or its new best, the cleared banner) is
// heard as it comes, and with the sound switched off on the main view nothing of it, nor anything
// else, does.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FlowFixture.h"
#include "audio/SoundClipManager.h"
#include "game/duel/GameSound.h"
#include "game/flow/views/ViewManageScript.h"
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
    // How much of the effect `name` the mix holds from within two frames of `at` (the best
    // frame-aligned match there), and how much a second earlier, before the moment came.
    struct Heard {
        float at;
        float before;
    };
    Heard HeardAt(const std::string& name, std::size_t at) const {
        const auto clip = AudioClip::Load("sound/" + name);
        if (clip == nullptr) {
            ADD_FAILURE() << "no sound " << name;
            return {0, 0};
        }
        float best = 0;
        for (int f = -2; f <= 2; ++f) {
            const auto from = static_cast<std::size_t>(static_cast<long>(at) + f * kFrameSamples);
            best = std::max(best, Presence(*clip, from));
        }
        const std::size_t earlier = at > std::size_t{kMixRate} ? at - kMixRate : 0;
        return {best, std::fabs(Presence(*clip, earlier))};
    }
    // Writes down the capture's frame count as each of the controller's moments comes.
    void MarkMoments() {
        DuelSignals& s = game_->Signals;
        auto mark = [this](const char* moment) { moments_[moment] = capture_->frames(); };
        s.DuelStarted.Add(
            Callback<const DuelDigest&>::FromLambda([mark](const DuelDigest&) { mark("start"); }));
        s.DrawCancelled.Add(Callback<>::FromLambda([mark] { mark("cancel"); }));
        s.ShotJudged.Add(Callback<const ShotJudgement&>::FromLambda([mark](const ShotJudgement& j) {
            if (j.zone == ShotZone::Miss) {
                mark(j.fatal ? "fatal" : "free");
            }
        }));
        s.RunLost.Add(Callback<int, bool>::FromLambda([mark](int, bool) { mark("lost"); }));
        s.AnswerLoosed.Add(Callback<>::FromLambda([mark] { mark("answer"); }));
        EventCenter::AddListener(EventName::GameViewToSettleView,
                                 CallBack<>::FromLambda([mark] { mark("card"); }));
    }
    ViewManageScript& Views() const {
        return *GameObject::Find("ViewManage")->GetComponent<ViewManageScript>();
    }
    // Ticks until `done` holds; the capture's frame count before the tick that made it hold.
    template <class F>
    std::size_t MixFrameWhen(F done, float seconds) {
        std::size_t before = capture_->frames();
        EXPECT_TRUE(WaitFor(
            [&] {
                if (done()) {
                    return true;
                }
                before = capture_->frames();
                return false;
            },
            seconds));
        return before;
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
    std::map<std::string, std::size_t> moments_;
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

// A run lost after its first hit, with no best before it (the card rings NEW BEST) and with a best
// it cannot reach (the card's falling sting): every moment on the way is heard when it comes.
TEST_F(DuelSoundTest, EveryMomentOfALostRunIsHeardAsItComes) {
    struct Case {
        int bestBefore;
        const char* card;
        const char* notCard;
    };
    for (const Case c : {Case{0, GameSound::NewBest, GameSound::GameOver},
                         Case{1000, GameSound::GameOver, GameSound::NewBest}}) {
        SCOPED_TRACE(c.card);
        moments_.clear();
        BuildScene();
        LocalData::instance().SetMaxScore(c.bestBefore);
        MarkMoments();
        Enter();

        const Vector2 press{360, 400};  // a tap: the draw is let go where it was pressed
        Input::InjectPointerDown(press);
        Tick();
        Input::InjectPointerUp(press);
        Tick();
        ShootMiss();
        ASSERT_TRUE(WaitCanShoot());
        const std::size_t paused = capture_->frames();
        Views().Pause();
        Tick(30);
        const std::size_t resumed = capture_->frames();
        Views().Resume();
        Tick(30);
        Hit("Head");
        ASSERT_TRUE(WaitCanShoot());
        ShootMiss();
        ASSERT_TRUE(WaitFor([this] { return moments_.count("card") > 0; }, 8.0f)) << "the card never came";
        Wait(1.2f);  // the card's whole sound

        const std::pair<const char*, const char*> heard[] = {{"start", GameSound::LevelStart},
                                                             {"cancel", GameSound::DrawCancel},
                                                             {"free", GameSound::FreeMiss},
                                                             {"fatal", GameSound::FatalMiss},
                                                             {"lost", GameSound::EnemyDraw},
                                                             {"answer", GameSound::EnemyRelease},
                                                             {"card", c.card}};
        for (const auto& [moment, sound] : heard) {
            SCOPED_TRACE(moment);
            ASSERT_EQ(moments_.count(moment), 1U) << "the moment came";
            const Heard h = HeardAt(sound, moments_[moment]);
            EXPECT_GT(h.at, 0.3f) << sound;
            EXPECT_LT(h.before, 0.1f) << sound;
        }
        EXPECT_LT(HeardAt(c.notCard, moments_["card"]).at, 0.1f) << "one sound for the card";
        EXPECT_GT(HeardAt(GameSound::Pause, paused).at, 0.3f);
        EXPECT_GT(HeardAt(GameSound::Resume, resumed).at, 0.3f);
        EXPECT_GT(HeardAt(GameSound::Pause, paused).at, HeardAt(GameSound::Resume, paused).at + 0.2f)
            << "the pause and its end differ";
        TearDown();
        SetUp();
    }
}

// A level won: the banner is heard as it shows, and the next level's start as play comes back.
TEST_F(DuelSoundTest, TheClearedBannerAndTheNextLevelsStartAreHeard) {
    BuildScene();
    MarkMoments();
    Enter();
    for (const char* zone : {"Body", "Head", "Body", "Body"}) {
        Hit(zone);
        if (game_->phase() != DuelPhase::LevelWon) {
            ASSERT_TRUE(WaitCanShoot());
        }
    }
    ASSERT_EQ(game_->phase(), DuelPhase::LevelWon);
    const std::size_t banner = MixFrameWhen([this] { return game_->LevelClearedUI->activeSelf(); }, 3.0f);
    moments_.erase("start");
    ASSERT_TRUE(WaitCanShoot(7.0f));
    ASSERT_EQ(moments_.count("start"), 1U) << "the next level started";
    Wait(0.6f);
    EXPECT_GT(HeardAt(GameSound::LevelCleared, banner).at, 0.3f);
    EXPECT_LT(HeardAt(GameSound::LevelCleared, banner).before, 0.1f);
    EXPECT_GT(HeardAt(GameSound::LevelStart, moments_["start"]).at, 0.3f);
}

// Every sound the game asks for is among the generated assets, short where it should be and clear
// of full scale, so several can sound together over the music.
TEST(GameSounds, EverySoundTheGamePlaysIsBuiltAndLeavesHeadroom) {
    std::vector<std::string> names{
        GameSound::Click,        GameSound::LevelWon,   GameSound::BowDraw,      GameSound::BowRelease,
        GameSound::BodyHit,      GameSound::BossArrive, GameSound::BossHit,      GameSound::HeroHit,
        GameSound::DrawCancel,   GameSound::FreeMiss,   GameSound::FatalMiss,    GameSound::EnemyDraw,
        GameSound::EnemyRelease, GameSound::LevelStart, GameSound::LevelCleared, GameSound::GameOver,
        GameSound::NewBest,      GameSound::Pause,      GameSound::Resume};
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
