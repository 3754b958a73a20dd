#include "app/game/GameProgram.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/bot/AutoplayBot.h"
#include "app/bot/RunRecorder.h"
#include "app/effects/DuelEffects.h"
#include "app/game/ScreenshotPlan.h"
#include "app/game/StopSignal.h"
#include "app/replay/ReplayTape.h"
#include "app/replay/ReplayTheatre.h"
#include "config/DataGroup.h"
#include "config/DataManager.h"
#include "content/ActorTemplates.h"
#include "content/GameResources.h"
#include "content/GameScene.h"
#include "content/SceneLookup.h"
#include "content/SplashScene.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/SettingsViewScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/RunAhead.h"
#include "platform/core/Version.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/log/StartupTrace.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "scene/load/LogoSplash.h"

namespace canopy {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void PrintDuel(const DuelRecord& d) {
    std::printf("level %3d  shots %2d  hits %2d  head shots %2d  score %5d  %s  (%d frames)\n", d.level,
                d.shots, d.hits, d.headShots, d.score, d.won ? "won " : (d.left ? "left" : "lost"), d.frames);
    std::fflush(stdout);
}

// `seconds`: the real time played in a window; for a headless run (`headless`) the game time its
// frames stood for (1/60 s each for the bot, the recorded times for a replay).
void PrintSummary(const RunRecorder& recorder, int frames, double seconds, bool headless) {
    const RunRecorder::Totals t = recorder.totals();
    LocalData& data = LocalData::instance();
    char timeText[64];
    if (headless) {
        std::snprintf(timeText, sizeof timeText, "(%.1f s of game time)", seconds);
    } else {
        std::snprintf(timeText, sizeof timeText, "in %.1f s", seconds);
    }
    // Only what is in the store is "stored": without one, the same values live until the program ends.
    std::printf(
        "summary: %d duels (%d won, %d lost, %d left), %d shots, %d hits, %d head shots, best run score "
        "%d; %s: level %d, best score %d; %d frames %s\n",
        t.played, t.won, t.lost, t.left, t.shots, t.hits, t.headShots, recorder.bestScore(),
        PlayerPrefs::IsThrowaway() ? "not kept (a demo or bot run; --prefs names a store to keep it in)"
        : data.IsSaving()          ? "stored"
                                   : "NOT saved (the store cannot be written)",
        data.GetAchieveLevel(), data.GetMaxScore(), frames, timeText);
    std::fflush(stdout);
}

// The exit status of a run that ended by itself (0) or on a stop signal (128 + the signal).
int FinishStatus() {
    const int signal = StopSignal::Received();
    if (signal == 0) {
        return 0;
    }
    std::fprintf(stderr, "canopy-duel: stopped by %s\n", StopSignal::Name(signal));
    return 128 + signal;
}

// Esc on the settlement view is its button, on the main view it quits (where the program can end
// itself: not in a browser page); in the game view it is the pause, which the scene's view switcher
// handles. Returns true when the program should quit.
bool HandleBackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape) || SettingsViewScript::HoldsBackKey()) {
        return false;  // no key, or the settings card's (it closes itself)
    }
    const SceneLookup scene = SceneLookup::Find();
    if (scene.settleView != nullptr && scene.settleView->activeSelf()) {
        if (auto* settle = scene.settleView->GetComponent<SettleViewScript>()) {
            settle->OnClickMainBtn();
        }
        return false;
    }
    return GameWindow::CanQuit() && scene.mainView != nullptr && scene.mainView->activeSelf();
}

// Loads the tables now, so a broken table file, or a level nobody can win, is reported before any
// window opens.
bool TablesReadable() {
    try {
        LevelReach::Check(DataManager::instance(), ActorTemplates::HeroBow());
        return true;
    } catch (const DataLoadError& e) {
        std::fprintf(stderr, "canopy-duel: cannot read the game's tables: %s\n", e.what());
        return false;
    }
}

// Builds the game scene at once; false (said why) when its art or sounds cannot be read.
bool LoadGameScene(Engine& engine) {
    try {
        engine.LoadSceneNow(GameScene::kName);
        return true;
    } catch (const AssetError& e) {
        std::fprintf(stderr, "canopy-duel: cannot build the game scene: %s\n", e.what());
        return false;
    }
}

// True (said why) once the splash's load of the game scene has failed: the splash would stay up.
bool SplashLoadFailed(Engine& engine) {
    if (engine.activeScene().name() != SplashScene::kName) {
        return false;
    }
    GameObject* splash = GameObject::Find("LogoSplash");
    const LogoSplash* logo = splash != nullptr ? splash->GetComponent<LogoSplash>() : nullptr;
    if (logo == nullptr || logo->async == nullptr || !logo->async->failed()) {
        return false;
    }
    std::fprintf(stderr, "canopy-duel: the game scene could not be loaded (the log says why)\n");
    return true;
}

// True when `path` can be written, tried before the run so that a recording which cannot be kept is
// reported at once rather than after the whole run; `why` says why not. A file made only to try
// is removed again.
bool CanWrite(const std::string& path, std::string& why) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    if (!existed) {
        std::filesystem::remove(path, ec);
    }
    return true;
}

// What a playback tells at its end: the duels matched (or not) and, where asked, the status to end
// with. `verify`: a difference is an error; otherwise it is only said.
int FinishPlayback(const ReplayPlayer& player, bool verify) {
    const std::string mismatch = player.Mismatch();
    const Replay& r = player.replay();
    // Each duel as recorded and, where the playback ended it otherwise, as played.
    const std::vector<ReplayDigest>& played = player.played();
    for (std::size_t i = 0; i < std::max(played.size(), r.digests.size()); ++i) {
        const bool both = i < played.size() && i < r.digests.size();
        if (both && played[i] == r.digests[i]) {
            std::printf("duel %zu: %s\n", i + 1, DescribeDigest(played[i]).c_str());
            continue;
        }
        std::printf("duel %zu: recorded %s\n", i + 1,
                    i < r.digests.size() ? DescribeDigest(r.digests[i]).c_str() : "nothing");
        std::printf("duel %zu: played   %s\n", i + 1,
                    i < played.size() ? DescribeDigest(played[i]).c_str() : "nothing");
    }
    if (!mismatch.empty()) {
        std::fprintf(verify ? stderr : stdout, "replay: %s\n", mismatch.c_str());
        if (r.version != Version::Text()) {
            std::fprintf(verify ? stderr : stdout, "replay: recorded by canopy-duel %s, played by %s\n",
                         r.version.c_str(), std::string(Version::Text()).c_str());
        }
        std::fflush(stdout);
        return verify ? GameProgram::kReplayDiffers : 0;
    }
    if (player.done()) {
        std::printf("replay: %d frames played, %zu duels %s\n", player.frame(), r.digests.size(),
                    verify ? "verified: every digest matches the recording" : "as recorded");
    } else {
        std::printf("replay: stopped after %d of %zu frames; the duels played so far match\n", player.frame(),
                    r.frames.size());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int GameProgram::LoadReplay() {
    if (options_.replay.empty()) {
        return -1;
    }
    std::string why;
    replay_ = ReadReplayFile(options_.replay, why);
    if (!replay_) {
        std::fprintf(stderr, "canopy-duel: --replay: %s\n", why.c_str());
        return 2;
    }
    std::printf("replay: %s, recorded by canopy-duel %s (%s, seed %u, %dx%d)\n",
                DescribeInput(*replay_).c_str(), replay_->version.c_str(),
                replay_->bot ? "the bot played" : "a player played", replay_->seed, replay_->width,
                replay_->height);
    std::fflush(stdout);
    options_.seed = replay_->seed;
    options_.width = replay_->width;
    options_.height = replay_->height;
    options_.autoplay = false;
    options_.splash = false;
    options_.startLevel = 0;  // the replay's own start
    options_.repeatLevel = replay_->repeatLevel;
    return -1;
}

bool GameProgram::SaveRecording(const ReplayRecorder& tape) const {
    std::string why;
    if (!WriteReplayBytes(options_.record, tape.Encoded(), why)) {
        std::fprintf(stderr, "canopy-duel: --record: %s\n", why.c_str());
        return false;
    }
    std::printf("replay: %d frames and %zu duels recorded to %s\n", tape.frames(), tape.digests().size(),
                options_.record.c_str());
    std::fflush(stdout);
    return true;
}

int GameProgram::ReadStores() {
    // A replay plays on a store of its own, from the progress it recorded; a demo or the bot's run
    // never touches the player's own progress unless a store is named.
    if (replay_ || (options_.prefs.empty() && (options_.autoplay || options_.headless))) {
        PlayerPrefs::OpenThrowaway();
    } else if (!options_.prefs.empty()) {
        const PlayerPrefs::OpenStatus opened = PlayerPrefs::Open(options_.prefs);
        if (opened == PlayerPrefs::OpenStatus::Refused) {
            std::fprintf(stderr,
                         "canopy-duel: --prefs %s is another program's SQLite database, not this game's "
                         "preferences; it was left untouched. Name a file of this game's or a new one.\n",
                         options_.prefs.c_str());
            return 2;
        }
        if (opened == PlayerPrefs::OpenStatus::Held) {
            std::fprintf(stderr,
                         "canopy-duel: --prefs %s is held by another program (another copy of the game, "
                         "say: %s); nothing was played. Close that program, or name another file.\n",
                         options_.prefs.c_str(), PlayerPrefs::OpenProblem().c_str());
            return 2;
        }
        if (opened == PlayerPrefs::OpenStatus::MemoryOnly) {
            // Playing on in memory would report progress as stored that is lost at exit.
            std::fprintf(stderr,
                         "canopy-duel: --prefs %s cannot be kept (%s); nothing was played. Name a file of "
                         "this game's, or a new one in a folder you can write.\n",
                         options_.prefs.c_str(), PlayerPrefs::OpenProblem().c_str());
            return 2;
        }
    }
    StartupTrace::Mark("preferences");
    if (!TablesReadable()) {
        return 1;
    }
    StartupTrace::Mark("tables");
    effects_ = DuelEffects::Wanted(options_.effects);
    return -1;
}

BotSettings GameProgram::Bot() const {
    BotSettings bot{options_.skill, options_.seed, std::nullopt};
    if (!options_.player.empty()) {
        bot.player = PlayerModel::Named(options_.player);
    }
    return bot;
}

void GameProgram::StartAt() {
    if (replay_) {
        RestoreReplayStart(replay_->start);
    }
    LocalData& data = LocalData::instance();
    if (options_.startLevel > 0) {
        data.PutAchieveLevel(options_.startLevel);
    }
    firstLevel_ = data.GetAchieveLevel();
}

void GameProgram::Repeat() const {
    if (!options_.repeatLevel) {
        return;
    }
    LocalData& data = LocalData::instance();
    const PlayerPrefs::Batch again;
    data.PutAchieveLevel(firstLevel_);
    data.SetScore(0);
    data.SetShootHeadNum(0);
}

int GameProgram::StoresRead() {
    if (stores_.valid()) {
        storesStatus_ = stores_.get();
    }
    return storesStatus_;
}

int GameProgram::Run() {
    StartupTrace::Mark("program");
    StopSignal::Install();
    if (const int status = LoadReplay(); status >= 0) {
        return status;
    }
    // A recording starts on the game: the splash loads the game in the background, at a pace no
    // playback can follow.
    if (!options_.record.empty()) {
        options_.splash = false;
    }
    // The preferences and the tables are read on a worker while the window opens; nothing else
    // touches them before StoresRead. The asset index is built first, so that from then on both
    // threads only read it.
    Resources::Index();
    stores_ = RunAhead([this] { return ReadStores(); });
    if (!options_.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "canopy-duel: cannot make %s: %s\n", options_.screenshotDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    if (std::string why; !options_.record.empty() && !CanWrite(options_.record, why)) {
        std::fprintf(stderr, "canopy-duel: --record: cannot write %s: %s\n", options_.record.c_str(),
                     why.c_str());
        return 1;
    }
    if (std::string why; !options_.audioOut.empty() && !CanWrite(options_.audioOut, why)) {
        std::fprintf(stderr, "canopy-duel: --audio-out: cannot write %s: %s\n", options_.audioOut.c_str(),
                     why.c_str());
        return 1;
    }
    if (!options_.headless) {
        const bool display = GameWindow::DisplayAvailable();
        StartupTrace::Mark("display looked for");
        if (!display) {
            std::printf(
                "canopy-duel: no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one); "
                "running the headless autoplay demo instead.\n");
            options_.headless = true;
        } else {
            const int status = RunWindow();
            if (status >= 0) {
                return status;
            }
            options_.headless = true;  // the window could not be opened; said so already
        }
    }
    return RunHeadless();
}

int GameProgram::RunWindow() {
    // Everything the frames use lives on the heap: in the browser RunFrames returns before the
    // first frame and the page's animation frames go on calling it.
    struct Session {
        std::unique_ptr<GameWindow> window;
        std::optional<Engine> engine;
        std::optional<AutoplayBot> bot;
        std::optional<ReplayRecorder> tape;
        std::optional<ReplayPlayer> player;
        // WATCH in the game (after the engine: it puts engines away and makes new ones).
        std::unique_ptr<ReplayTheatre> theatre;
        double owed = 0;        // real seconds the playback is behind the recording
        std::size_t taped = 0;  // duels in the recording last written
        RunRecorder recorder;
        int frames = 0;
        double played = 0;  // real seconds, pauses left out
        int status = 0;
        bool effects = false;  // installed on the game scene's camera
    };
    auto session = std::make_shared<Session>();
    // What the first scene shows decodes while the window opens: the splash's image, or straight
    // into the game, its art and sounds.
    if (options_.splash) {
        SplashScene::ReadAhead();
    } else {
        GameResources::ReadAhead();
    }
    try {
        session->window = std::make_unique<GameWindow>(
            WindowOptions{"Canopy Duel", options_.width, options_.height, false, true});
    } catch (const WindowError& e) {
        std::printf("canopy-duel: cannot open a window (%s); running the headless autoplay demo instead.\n",
                    e.what());
        return -1;
    }
    if (options_.sizeAsked && session->window->shrunkToFit()) {
        std::fprintf(stderr,
                     "canopy-duel: --size %dx%d does not fit the display; the window opens at %dx%d, the "
                     "same shape (full screen with F11)\n",
                     options_.width, options_.height, session->window->openedWidth(),
                     session->window->openedHeight());
    }
    if (const int status = StoresRead(); status >= 0) {
        return status;
    }
    StartAt();
    // The key moments' pictures and the recording are made by headless runs, which draw and mix at
    // the game's own timing; a window says so instead of leaving the folder or the file empty.
    if (!options_.screenshotDir.empty()) {
        std::fprintf(stderr,
                     "canopy-duel: --screenshot-dir takes its pictures in headless runs (--headless); in "
                     "the window the key A saves one into the data folder.\n");
    }
    if (!options_.audioOut.empty()) {
        std::fprintf(stderr,
                     "canopy-duel: --audio-out records headless runs (--headless); the window plays its "
                     "sound through the sound device.\n");
    }
    session->engine.emplace(EngineSettings{options_.seed});
    Engine& engine = *session->engine;
    session->window->Attach(engine);
    GameScene::Register(engine);
    StartupTrace::Mark("engine");
    // The progress the recording starts from, read before the game scene can change it.
    const std::optional<Replay> header =
        options_.record.empty() || replay_
            ? std::nullopt
            : std::optional<Replay>(ReplayHeader(options_.seed, Screen::width(), Screen::height(),
                                                 options_.autoplay, options_.skill, options_.repeatLevel));
    // A run played, not one replayed nor recorded into a file (the recording's seam is taken), nor
    // one whose duels the program itself sets back (--repeat-level, which a replay in the game
    // would not do): recorded in memory for WATCH, its best run kept beside the store.
    if (!replay_ && options_.record.empty() && !options_.repeatLevel) {
        TheatreSettings theatre{
            options_.seed, options_.autoplay, options_.skill, false,
            PlayerPrefs::IsThrowaway() ? "" : ReplayTheatre::KeptRunPath(PlayerPrefs::CurrentPath())};
        ReplayTheatre::Hooks hooks;
        GameWindow* window = session->window.get();
        hooks.made = [window](Engine& e) { window->Attach(e); };
        // The effects go onto the new scene's camera at the next frame.
        Session* s = session.get();
        hooks.ready = [s](Engine&) { s->effects = false; };
        session->theatre =
            std::make_unique<ReplayTheatre>(session->engine, std::move(theatre), std::move(hooks));
    }
    if (options_.splash) {
        SplashScene::Register(engine);
        engine.LoadSceneNow(SplashScene::kName);
    } else if (!LoadGameScene(engine)) {
        return 1;
    }
    StartupTrace::Mark(options_.splash ? "splash scene built" : "game scene built");

    if (replay_) {
        session->player.emplace(engine, *replay_);
    } else if (options_.autoplay) {
        session->bot.emplace(Bot());
    }
    if (!options_.record.empty()) {
        session->tape.emplace(engine, replay_ ? *replay_ : *header);
    }
    session->recorder.onDuel = [this](const DuelRecord& d) {
        PrintDuel(d);
        Repeat();
    };
    const ProgramOptions options = options_;
    FrameLoop loop;
    loop.frame = [session, options](float dt, float real) {
        if (StopSignal::Received() != 0) {
            return false;
        }
        if (session->frames > 0) {
            session->played += static_cast<double>(real);
        }
        if (session->frames == 1) {
            // The first frame is up: the sound device opens on a worker meanwhile (the splash plays
            // nothing; straight into the game, the music waits for it).
            AudioDevice::OpenSoon();
        }
        // While a replay is watched in the game the device's keys are held back from it; F11 still
        // works the window.
        const bool heldF11 = session->theatre && session->theatre->watching() &&
                             session->engine->GetSystem<InputSystem>().TakeHeldKeyDown(KeyCode::F11);
        if (Input::GetKeyDown(KeyCode::F11) || heldF11) {
            session->window->ToggleFullscreen();
        }
        if (session->player) {
            // Watching ends with the recording, or with Esc.
            InputSystem& input = session->engine->GetSystem<InputSystem>();
            if (session->player->done() || input.TakeHeldKeyDown(KeyCode::Escape)) {
                return false;
            }
            // At the recorded pace: one recorded frame a display frame, waiting where the display
            // runs ahead of the recording.
            session->owed = std::min(session->owed + static_cast<double>(real), 0.25);
            const double due = static_cast<double>(session->player->nextDt());
            if (session->owed < due) {
                std::this_thread::sleep_for(std::chrono::duration<double>(due - session->owed));
                session->owed = due;
            }
            session->owed -= due;
            dt = session->player->BeforeFrame();
        } else if (session->theatre) {
            if (session->theatre->watching()) {
                // A replay watched in the game keeps its recorded pace too.
                session->owed = std::min(session->owed + static_cast<double>(real), 0.25);
                const double due = static_cast<double>(session->theatre->nextDt());
                if (session->owed < due) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(due - session->owed));
                    session->owed = due;
                }
                session->owed -= due;
            }
            dt = session->theatre->BeforeFrame(dt);
        } else if (session->tape) {
            // Whole microseconds: what a replay keeps (see QuantizeFrameTime).
            dt = QuantizeFrameTime(dt);
            session->tape->BeforeFrame(dt);
        }
        const bool watching = session->theatre && session->theatre->watching();
        if (session->bot && !watching) {
            session->bot->Step();
        }
        session->engine->Tick(dt);
        if (session->theatre) {
            session->theatre->AfterFrame();
        }
        if (session->player) {
            session->player->AfterFrame();
            if (options.verify && !session->player->Mismatch().empty()) {
                return false;
            }
        }
        if (session->tape) {
            session->tape->AfterFrame();
            // Kept after each duel, so a run that ends without the loop's end (a browser tab
            // closed, a crash) keeps its replay up to its last duel.
            const std::size_t duels = session->tape->digests().size();
            if (duels != session->taped) {
                session->taped = duels;
                std::string why;
                if (!WriteReplayBytes(options.record, session->tape->Encoded(), why)) {
                    std::fprintf(stderr, "canopy-duel: --record: %s\n", why.c_str());
                }
            }
        }
        if (SplashLoadFailed(*session->engine)) {
            session->status = 1;
            return false;
        }
        // The game scene may arrive after the splash: its camera gets the effects when it is there,
        // switched on or off by the player's setting (which --effects sets) from then on.
        if (!session->effects && SceneLookup::Find().game != nullptr) {
            session->effects = DuelEffects::Install() != nullptr;
        }
        // A replay watched in the game is none of the run's duels, and its keys are not the player's.
        const bool replayed = session->theatre && session->theatre->watching();
        if (!replayed) {
            session->recorder.Observe();
        }
        ++session->frames;
        if (session->frames == 1) {
            StartupTrace::Mark("first frame drawn");
        }
        if (!replayed && HandleBackKey()) {
            return false;
        }
        return !(
            (options.frames > 0 && session->frames >= options.frames) ||
            (options.levels > 0 && static_cast<int>(session->recorder.duels().size()) >= options.levels));
    };
    // No sound while nobody can see the game.
    loop.paused = [](bool paused) { AudioDevice::SetPaused(paused); };
    loop.finished = [this, session] {
        // Ended while a replay was watched: the summary reads the player's store, not the replay's.
        session->theatre.reset();
        PrintSummary(session->recorder, session->frames, session->played, false);
        if (session->player) {
            session->status = std::max(session->status, FinishPlayback(*session->player, options_.verify));
        }
        if (session->tape && !SaveRecording(*session->tape)) {
            session->status = std::max(session->status, 1);
        }
        session->status = std::max(session->status, FinishStatus());
    };
    session->window->RunFrames(std::move(loop));
    return session->status;
}

int GameProgram::RunHeadless() {
    if (!options_.autoplay) {
        options_.autoplay = true;  // nobody else can play without a window
    }
    // A replay plays its frames, whatever the duels; anything else stops after the duels asked.
    const int levels =
        replay_ ? 0 : (options_.levels > 0 ? options_.levels : (options_.frames > 0 ? 0 : kDemoLevels));
    // Without --frames the cap grows with the duels asked; --levels is at most 100000, so it fits.
    const int frameCap = options_.frames > 0 ? options_.frames
                         : replay_           ? static_cast<int>(replay_->frames.size())
                                             : levels * kFramesPerDuel;
    // The game's art and sounds decode while the engine starts and the preferences are read.
    GameResources::ReadAhead();

    Engine engine(EngineSettings{options_.seed});
    // Pixels only when someone will look at them: the offscreen context draws on the CPU.
    std::unique_ptr<GameWindow> window;
    if (!options_.screenshotDir.empty()) {
        try {
            window = std::make_unique<GameWindow>(
                WindowOptions{"Canopy Duel", options_.width, options_.height, true, false});
            window->Attach(engine);
        } catch (const WindowError& e) {
            std::fprintf(stderr, "canopy-duel: no offscreen GL ES context (%s); no screenshots.\n", e.what());
        }
    }
    if (window == nullptr) {
        Screen::SetSize(options_.width, options_.height);
        engine.GetSystem<InputSystem>().SetScreenSize(options_.width, options_.height);
    }
    if (const int status = StoresRead(); status >= 0) {
        return status;
    }
    // Headless frames run faster than real time, so nothing goes to a speaker; with --audio-out the
    // loopback device mixes each frame's 1/60 s of sound into a file instead.
    AudioCapture* capture = nullptr;
    if (options_.audioOut.empty()) {
        AudioDevice::Use(AudioOutput::Off);
    } else {
        capture = &engine.GetSystem<AudioCapture>();
        capture->Start(options_.audioOut);
    }
    StartAt();
    const Replay header = ReplayHeader(options_.seed, options_.width, options_.height, true, options_.skill,
                                       options_.repeatLevel);
    GameScene::Register(engine);
    if (!LoadGameScene(engine)) {
        return 1;
    }
    std::optional<ReplayPlayer> playback;
    if (replay_) {
        playback.emplace(engine, *replay_);
    }
    std::optional<ReplayRecorder> tape;
    if (!options_.record.empty()) {
        tape.emplace(engine, replay_ ? *replay_ : header);
    }

    // Effects only where frames are drawn: a run without screenshots draws none.
    const DuelEffects* effects = window != nullptr && effects_ ? DuelEffects::Install() : nullptr;
    if (replay_) {
        std::printf("canopy-duel: headless, %dx%d, playing the replay at full speed\n", options_.width,
                    options_.height);
    } else {
        char player[32];
        if (options_.player.empty()) {
            std::snprintf(player, sizeof player, "skill %.2f", static_cast<double>(options_.skill));
        } else {
            std::snprintf(player, sizeof player, "%s", options_.player.c_str());
        }
        std::printf("canopy-duel: headless, %dx%d, autoplay %s, seed %u, %s, image effects %s\n",
                    options_.width, options_.height, player, options_.seed,
                    levels > 0 ? (std::to_string(levels) + " duels").c_str()
                               : (std::to_string(frameCap) + " frames").c_str(),
                    effects != nullptr ? "on" : "off");
    }
    std::fflush(stdout);
    AutoplayBot bot(Bot());
    RunRecorder recorder;
    recorder.onDuel = [this](const DuelRecord& d) {
        PrintDuel(d);
        Repeat();
    };
    std::optional<ScreenshotPlan> shots;
    if (window != nullptr) {
        shots.emplace(options_.screenshotDir, options_.width, options_.height);
        shots->WatchRipples(effects);
    }
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    // Nobody sees a headless run without screenshots: simulate only.
    render.SetDrawing(window != nullptr);
    int frames = 0;
    int afterLastDuel = 0;
    double gameTime = 0;  // a replay's frames last what they lasted when it was recorded
    while (frames < frameCap && StopSignal::Received() == 0) {
        float dt = kFrame;
        if (playback) {
            dt = playback->BeforeFrame();
            gameTime += static_cast<double>(dt);
        } else {
            bot.Step();
        }
        if (tape) {
            tape->BeforeFrame(dt);
        }
        engine.Tick(dt);
        ++frames;
        if (playback) {
            playback->AfterFrame();
        }
        if (tape) {
            tape->AfterFrame();
        }
        recorder.Observe();
        if (playback && options_.verify && !playback->Mismatch().empty()) {
            break;
        }
        if (shots) {
            shots->AfterFrame(render, &bot);
        }
        if (window != nullptr) {
            window->Present();
        }
        const bool levelsDone = levels > 0 && static_cast<int>(recorder.duels().size()) >= levels;
        // With screenshots asked for, a run that ends in a loss still waits (up to 5 s) for the
        // settlement view's picture.
        if (levelsDone && (!shots || shots->done() || (options_.levels > 0 && ++afterLastDuel > 300))) {
            break;
        }
    }
    PrintSummary(recorder, frames,
                 playback ? gameTime : static_cast<double>(frames) * static_cast<double>(kFrame), true);
    const int played = static_cast<int>(recorder.duels().size());
    const bool stoppedShort = options_.frames == 0 && played < levels && StopSignal::Received() == 0;
    if (stoppedShort) {
        std::fprintf(stderr,
                     "canopy-duel: stopped at the frame cap of %d frames (%d for each duel asked) with %d "
                     "of %d duels played: a duel went on far longer than the game's levels last\n",
                     frameCap, kFramesPerDuel, played, levels);
    }
    if (capture != nullptr) {
        const double seconds = static_cast<double>(capture->frames()) / AudioDevice::kLoopbackFrequency;
        const float peak = capture->peak();
        if (!capture->Finish()) {
            std::fprintf(stderr, "canopy-duel: cannot write %s\n", options_.audioOut.c_str());
            return 1;
        }
        std::printf("sound: %.1f s recorded to %s, peak %.1f dBFS\n", seconds, options_.audioOut.c_str(),
                    peak > 0 ? 20.0 * std::log10(static_cast<double>(peak)) : -120.0);
    }
    int replayStatus = playback ? FinishPlayback(*playback, options_.verify) : 0;
    if (tape && !SaveRecording(*tape)) {
        replayStatus = std::max(replayStatus, 1);
    }
    const int status = FinishStatus();
    if (status == 0 && replayStatus != 0) {
        return replayStatus;
    }
    return status == 0 && stoppedShort ? kStoppedShort : status;
}

}  // namespace canopy
