// Replays watched inside the running game, through the real game scene and the real input path: the
// run just lost played again from the game-over view's WATCH, the player's input held back from it
// but for the press that leaves, the game given back where it stood, and the best run kept beside the
// store, offered again after a restart, and passed over when its file is damaged or no longer plays
// the same.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/bot/AutoplayBot.h"
#include "app/replay/ReplayTheatre.h"
#include "content/GameScene.h"
#include "content/SceneLookup.h"
#include "content/SplashScene.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/LocalData.h"
#include "game/flow/ReplayOffer.h"
#include "game/flow/views/MainManageScript.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TheatreTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_.Begin({.prefs = true});
        Screen::SetSize(720, 1280);
        kept_ = ReplayTheatre::KeptRunPath(state_.prefsPath());
    }
    void TearDown() override {
        theatre_.reset();
        engine_.reset();
        std::error_code ec;
        fs::remove(kept_, ec);
        fs::remove(kept_ + ".diverged", ec);
        state_.End();
    }

    // A program start on the test's store: the theatre, then the first scene (the splash, which
    // hands over to the game in the background, or the game at once).
    void Start(bool splash) {
        theatre_.reset();
        engine_.reset();
        state_.Restart();
        Screen::SetSize(720, 1280);
        engine_.emplace(EngineSettings{7});
        GameScene::Register(*engine_);
        theatre_ = std::make_unique<ReplayTheatre>(engine_, TheatreSettings{7, false, 0, false, kept_},
                                                   ReplayTheatre::Hooks{});
        if (splash) {
            SplashScene::Register(*engine_);
            engine_->LoadSceneNow(SplashScene::kName);
        } else {
            engine_->LoadSceneNow(GameScene::kName);
        }
        // The splash's load decodes the art on a worker: it takes real time, however fast frames go.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (theatre_->recording() == nullptr && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(theatre_->recording(), nullptr) << "the game never went live";
        bot_.emplace(BotSettings{1.0f, 7, std::nullopt});
        bot_->useMenus = false;
    }

    void Frame() {
        const float dt = theatre_->BeforeFrame(kFrame);
        engine_->Tick(dt);
        theatre_->AfterFrame();
    }
    SceneLookup Scene() const { return SceneLookup::Find(); }
    GameManageScript& Game() const { return *Scene().game; }

    void Tap(const Ref<GameObject>& element) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->activeInHierarchy());
        const Vector2 at = SceneLookup::ScreenCentreOf(*element);
        Input::InjectPointerDown(at);
        Frame();
        Input::InjectPointerUp(at);
        Frame();
    }
    // Lets the bot play until `done` (at most `seconds` of game time).
    template <class F>
    bool PlayUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            bot_->Step();
            Frame();
        }
        return done();
    }
    // From the main view: `won` duels won, then a hit and misses until the run is lost.
    void PlayARun(int won) {
        Tap(Scene().playButton);
        const std::size_t before = theatre_->recording()->digests().size();
        ASSERT_TRUE(PlayUntil(
            [&] { return theatre_->recording()->digests().size() >= before + static_cast<std::size_t>(won); },
            120));
        bot_->ForceNextShot(AutoplayBot::Aim::Body);
        ASSERT_TRUE(PlayUntil(
            [&] {
                if (Game().ShootMonsterNum >= 1 && Game().IsCanShoot) {
                    bot_->ForceNextShot(AutoplayBot::Aim::Miss);
                }
                return Scene().settleView->activeSelf();
            },
            60));
        for (int i = 0; i < 60; ++i) {
            Frame();  // the card has settled
        }
    }
    // Frames until watching is over (at most `frames`); the digests played up to its last frame.
    std::vector<ReplayDigest> WatchToTheEnd(int frames = 20000) {
        std::vector<ReplayDigest> played;
        for (int i = 0; i < frames && theatre_->watching(); ++i) {
            played = theatre_->playing()->played();
            Frame();
        }
        return played;
    }

    ProcessState state_;
    std::optional<Engine> engine_;
    std::unique_ptr<ReplayTheatre> theatre_;
    std::optional<AutoplayBot> bot_;
    std::string kept_;
};

// Two runs after a splash, the second watched from its game-over card: the first is played through
// unseen, the watched one starts where its first duel began, every duel ends as it did, and the game
// comes back on the card with the player's store and progress as they were.
TEST_F(TheatreTest, WatchPlaysTheRunJustLostAsItWasAndGivesTheGameBack) {
    Start(true);
    PlayARun(1);
    Tap(Scene().mainButton);
    PlayARun(1);
    const std::vector<ReplayDigest> recorded = theatre_->recording()->digests();
    ASSERT_EQ(recorded.size(), 4u);
    const int runStart = theatre_->recording()->lastRunStart();
    EXPECT_EQ(runStart, recorded[2].started);
    LocalData& data = LocalData::instance();
    const int best = data.GetMaxScore();
    const int level = data.GetAchieveLevel();
    ASSERT_TRUE(ReplayOffer::Offered(ReplayOffer::Run::Last));
    ASSERT_TRUE(Scene().watchButton->activeInHierarchy());
    for (int i = 0; i < 600; ++i) {
        Frame();  // a while on the card before WATCH
    }

    Tap(Scene().watchButton);
    ASSERT_TRUE(theatre_->watching());
    EXPECT_EQ(theatre_->playing()->frame(), runStart);
    EXPECT_EQ(theatre_->playing()->played().size(), 2u);  // the first run, played through
    EXPECT_NE(GameObject::Find("ReplayBadge"), nullptr);
    EXPECT_TRUE(PlayerPrefs::IsThrowaway());
    int shown = 0;
    std::vector<ReplayDigest> played;
    for (; shown < 20000 && theatre_->watching(); ++shown) {
        played = theatre_->playing()->played();
        Frame();
    }
    ASSERT_FALSE(theatre_->watching());
    EXPECT_EQ(played, recorded);
    // The run and a moment of its card, not the ten seconds the player looked at it.
    EXPECT_LE(shown, recorded.back().frame - runStart + ReplayTheatre::kTailFrames + 2);

    // Back where the player was, on the same store, recording on.
    EXPECT_EQ(PlayerPrefs::CurrentPath(), state_.prefsPath());
    EXPECT_EQ(data.GetMaxScore(), best);
    EXPECT_EQ(data.GetAchieveLevel(), level);
    EXPECT_TRUE(Scene().settleView->activeSelf());
    EXPECT_EQ(GameObject::Find("ReplayBadge"), nullptr);
    EXPECT_EQ(theatre_->recording()->digests(), recorded);
    Tap(Scene().mainButton);
    PlayARun(0);
    EXPECT_EQ(theatre_->recording()->digests().size(), 5u);
}

// While a replay plays, the device's keys and pointer moves reach nothing (the pause key would
// stop the duel and move every later end); a press leaves at once, back on the game-over card.
TEST_F(TheatreTest, ThePlayersInputDoesNotReachTheReplayAndAPressLeaves) {
    Start(false);
    PlayARun(1);
    const std::vector<ReplayDigest> recorded = theatre_->recording()->digests();
    Tap(Scene().watchButton);
    ASSERT_TRUE(theatre_->watching());
    std::vector<ReplayDigest> played;
    for (int i = 0; i < 20000 && theatre_->watching(); ++i) {
        InputSystem& input = engine_->GetSystem<InputSystem>();
        InputEvent move{InputEvent::Kind::PointerMove};
        move.position = {static_cast<float>(100 + i % 400), 300};
        input.PostFromDevice(move);
        if (i % 40 == 0) {
            InputEvent key{InputEvent::Kind::KeyDown};
            key.key = i % 80 == 0 ? KeyCode::P : KeyCode::Space;
            input.PostFromDevice(key);
            key.kind = InputEvent::Kind::KeyUp;
            input.PostFromDevice(key);
        }
        EXPECT_FALSE(Scene().pauseView->activeSelf()) << "frame " << i;
        played = theatre_->playing()->played();
        Frame();
    }
    EXPECT_EQ(played, recorded);

    Tap(Scene().watchButton);
    ASSERT_TRUE(theatre_->watching());
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    InputEvent press{InputEvent::Kind::PointerDown};
    press.position = {360, 640};
    engine_->GetSystem<InputSystem>().PostFromDevice(press);
    Frame();
    EXPECT_FALSE(theatre_->watching());
    EXPECT_TRUE(Scene().settleView->activeSelf());
    EXPECT_EQ(theatre_->recording()->digests(), recorded);
}

// The best run is kept when a run beats the best score, and only then; it is offered on the main view
// after a restart and plays there as it was recorded, back on the main view at its end.
TEST_F(TheatreTest, TheBestRunIsKeptWhenBeatenAndWatchedAfterARestart) {
    Start(false);
    EXPECT_FALSE(theatre_->HasKeptRun());
    PlayARun(1);
    ASSERT_TRUE(theatre_->recording()->digests().back().newBest);
    ASSERT_TRUE(fs::exists(kept_));
    const std::string best = ReadAll(kept_);
    EXPECT_TRUE(theatre_->HasKeptRun());
    Tap(Scene().mainButton);
    EXPECT_TRUE(Scene().watchBestButton->activeInHierarchy());
    PlayARun(0);  // a hit and a miss: short of the best
    ASSERT_FALSE(theatre_->recording()->digests().back().newBest);
    EXPECT_EQ(ReadAll(kept_), best);

    Start(true);
    ASSERT_TRUE(theatre_->HasKeptRun());
    std::string error;
    const auto kept = DecodeReplay(best, error);
    ASSERT_TRUE(kept) << error;
    ASSERT_TRUE(Scene().watchBestButton->activeInHierarchy());
    Tap(Scene().watchBestButton);
    ASSERT_TRUE(theatre_->watching());
    EXPECT_EQ(theatre_->playing()->frame(), ReplayTheatre::LastRunStart(*kept));
    EXPECT_EQ(WatchToTheEnd(), kept->digests);
    EXPECT_TRUE(Scene().mainView->activeSelf());
    EXPECT_EQ(PlayerPrefs::CurrentPath(), state_.prefsPath());
    // The view tells of the player's store again, not of the one the game was built again on.
    EXPECT_FALSE(
        Scene().mainView->transform().Find(MainManageScript::kSaveWarningChild)->gameObject().activeSelf());
    EXPECT_TRUE(Scene().watchBestButton->activeInHierarchy());
    EXPECT_TRUE(theatre_->HasKeptRun());
}

// A kept file that does not read back as a replay of this format is not offered; one that reads
// back but no longer ends its duels as recorded is not played, and is set aside, not deleted.
TEST_F(TheatreTest, AKeptRunThatIsDamagedOrPlaysDifferentlyIsPassedOver) {
    Start(false);
    PlayARun(1);
    const std::string good = ReadAll(kept_);
    std::string error;
    auto replay = DecodeReplay(good, error);
    ASSERT_TRUE(replay) << error;
    std::string otherFormat = good;
    otherFormat[4] = 2;
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut short", good.substr(0, good.size() - 9)},
        {"a byte changed", flipped},
        {"another format", otherFormat},
        {"not a replay", "best run\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        std::ofstream(kept_, std::ios::binary | std::ios::trunc) << c.bytes;
        Start(false);
        EXPECT_FALSE(theatre_->HasKeptRun());
        EXPECT_FALSE(Scene().watchBestButton->activeInHierarchy());
    }

    // Its last duel ended otherwise: the rules changed since it was recorded.
    replay->digests.back().score += 1;
    ASSERT_TRUE(WriteReplayFile(kept_, *replay, error)) << error;
    Start(false);
    ASSERT_TRUE(theatre_->HasKeptRun());
    Tap(Scene().watchBestButton);
    EXPECT_FALSE(theatre_->watching());
    EXPECT_FALSE(theatre_->HasKeptRun());
    EXPECT_FALSE(fs::exists(kept_));
    EXPECT_TRUE(fs::exists(kept_ + ".diverged"));
    EXPECT_TRUE(Scene().mainView->activeSelf());
    EXPECT_EQ(PlayerPrefs::CurrentPath(), state_.prefsPath());
}

}  // namespace
}  // namespace canopy::testing
