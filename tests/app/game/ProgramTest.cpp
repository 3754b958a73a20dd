// canopy-duel run as a separate process: every mode ends on SIGINT and SIGTERM within a frame, with
// its summary, what it stored kept, and the status a shell expects (130, 143); the window's loop is
// held to the display's rate where vsync does not hold it; a preferences file of another program is
// refused untouched; art the game scene cannot read ends the run with status 1; only a display the
// environment names is tried; an unwritable recording is refused up front; --version prints the
// project's version. The window runs under a virtual X display (Xvfb), skipped where there is none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "testing/VirtualDisplay.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Outcome {
    bool exited = false;  // ended by itself (not killed by the signal or by the test)
    int status = -1;      // its exit status
    std::string out;
    std::string err;
    double afterSignal = -1;  // seconds from the signal to the end
    double seconds = 0;       // from the start to the end
};

struct Launch {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;  // nullopt: unset
    int signal = 0;  // sent once `when` has appeared in the output and `delay` s have passed
    std::string when;
    double delay = 0;
    double limit = 30;                    // seconds after which the program is killed
    bool closeOutAfterFirstLine = false;  // the reader of standard output goes away (`| head -1`)
};

// Runs the program and waits for its end.
Outcome RunProgram(const Launch& launch) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        for (const auto& [name, value] : launch.env) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::vector<char*> argv;
        std::string program = CANOPY_DUEL;
        argv.push_back(program.data());
        std::vector<std::string> args = launch.args;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    Outcome o;
    std::optional<Clock::time_point> signalled;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        poll(fds, 2, 20);
        char buf[4096];
        for (int k = 0; k < 2; ++k) {
            if ((fds[k].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t n = read(fds[k].fd, buf, sizeof buf);
                if (n <= 0) {
                    (k == 0 ? outOpen : errOpen) = false;
                } else {
                    (k == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
                }
                if (k == 0 && outOpen && launch.closeOutAfterFirstLine &&
                    o.out.find('\n') != std::string::npos) {
                    close(out[0]);
                    out[0] = -1;
                    outOpen = false;
                }
            }
        }
        const bool due = Since(start) >= launch.delay &&
                         (launch.when.empty() || o.out.find(launch.when) != std::string::npos);
        if (launch.signal != 0 && !signalled && due) {
            kill(child, launch.signal);
            signalled = Clock::now();
        }
        if (Since(start) > launch.limit) {
            kill(child, SIGKILL);
            ADD_FAILURE() << "killed after " << launch.limit << " s";
            break;
        }
    }
    if (out[0] >= 0) {
        close(out[0]);
    }
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    o.seconds = Since(start);
    if (signalled) {
        o.afterSignal = std::chrono::duration<double>(Clock::now() - *signalled).count();
    }
    o.exited = WIFEXITED(status);
    o.status = o.exited ? WEXITSTATUS(status) : -1;
    return o;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "canopy-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        xvfb_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // A virtual X display for the window; "" when Xvfb cannot be started here.
    std::string Display() {
        xvfb_ = std::make_unique<VirtualDisplay>("1280x1024x24");
        return xvfb_->name();
    }

    // The environment of a window run on `display`.
    static std::vector<std::pair<std::string, std::optional<std::string>>> WindowEnv(
        const std::string& display) {
        return {{"DISPLAY", display}, {"SDL_VIDEODRIVER", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    }

    fs::path dir_;
    std::unique_ptr<VirtualDisplay> xvfb_;
};

TEST_F(ProgramTest, AHeadlessRunStopsOnSigintAndSigtermWithItsSummaryAndItsProgressKept) {
    struct Case {
        int signal;
        int status;
        const char* name;
    };
    for (const Case c :
         {Case{SIGTERM, 143, "SIGTERM"}, Case{SIGINT, 130, "SIGINT"}, Case{SIGHUP, 129, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        const std::string prefs = File(std::string(c.name) + ".sqlite");
        Launch launch;
        launch.args = {"--headless", "--frames", "100000000", "--prefs", prefs};
        launch.signal = c.signal;
        launch.when = "won";  // a duel has been won and stored
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, c.status);
        EXPECT_LT(o.afterSignal, 5.0);
        EXPECT_NE(o.out.find("summary:"), std::string::npos) << o.out;
        EXPECT_NE(o.err.find(std::string("stopped by ") + c.name), std::string::npos) << o.err;
        PlayerPrefs::Open(prefs);
        EXPECT_GE(PlayerPrefs::GetInt("AchieveLevel"), 2) << "the won level is kept";
        PlayerPrefs::Close();
    }
}

// A demo or the bot's run without --prefs plays on a store of its own: the player's progress in the
// default store stays as it was, and the summary says the run's is not kept.
TEST_F(ProgramTest, DemoAndBotRunsWithoutPrefsLeaveThePlayersProgressAlone) {
    const std::string player = File("player.sqlite");
    PlayerPrefs::Open(player);
    PlayerPrefs::SetInt("AchieveLevel", 5);
    PlayerPrefs::SetInt("MaxScore", 77);
    PlayerPrefs::Close();
    const std::string display = Display();
    struct Case {
        std::vector<std::string> args;
        bool window;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--levels", "1"}, false},
        {{"--headless", "--autoplay=1", "--levels", "1"}, false},
        {{"--autoplay=1", "--no-splash", "--size", "144x256", "--levels", "1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        if (c.window && display.empty()) {
            continue;  // no Xvfb here
        }
        Launch launch;
        launch.args = c.args;
        if (c.window) {
            launch.env = WindowEnv(display);
        }
        launch.env.emplace_back("CANOPY_PREFS", player);
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("won"), std::string::npos) << "the bot won its duel: " << o.out;
        EXPECT_NE(o.out.find("not kept (a demo or bot run"), std::string::npos) << o.out;
        PlayerPrefs::Open(player);
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 5);
        EXPECT_EQ(PlayerPrefs::GetInt("MaxScore"), 77);
        PlayerPrefs::Close();
    }
}

// Standard output closed by its reader (a pipe into `head -1`) ends the output, not the run: it plays
// on to its end and keeps what it stored.
TEST_F(ProgramTest, AClosedStandardOutputIsTheEndOfTheOutputNotOfTheRun) {
    const std::string prefs = File("piped.sqlite");
    Launch launch;
    launch.args = {"--headless", "--levels", "40", "--prefs", prefs};
    launch.closeOutAfterFirstLine = true;
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << "killed by its closed output";
    EXPECT_EQ(o.status, 0) << o.err;
    PlayerPrefs::Open(prefs);
    EXPECT_GE(PlayerPrefs::GetInt("AchieveLevel"), 2) << "the run went on and its progress is kept";
    PlayerPrefs::Close();
}

// A headless run asked for duels has a frame cap that grows with them; one that reaches it before
// its duels are played (here a first level of 1100 kills) says so and exits 3, while a stop at
// --frames is what was asked.
TEST_F(ProgramTest, AHeadlessRunStoppingShortOfItsDuelsSaysWhyAndFails) {
    fs::create_directories(dir_ / "assets" / "GameConfigData");
    std::ifstream in(std::string(CANOPY_SOURCE_ASSETS) + "/GameConfigData/LevelData.json.txt");
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = "\"monsterNum\": 2, \"bossBlood\": 6,";
    const std::size_t at = table.find(first);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, first.size(), "\"monsterNum\": 100, \"bossBlood\": 1000,");
    std::ofstream(dir_ / "assets" / "GameConfigData" / "LevelData.json.txt") << table;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;  // on standard error; "" for nothing
        const char* frames;
    };
    const std::vector<Case> cases = {
        {{"--levels", "1"},
         3,
         "frame cap of 10000 frames (10000 for each duel asked) with 0 of 1 duels",
         "; 10000 frames"},
        {{"--levels", "2"}, 3, "frame cap of 20000 frames", "; 20000 frames"},
        {{"--levels", "1", "--frames", "3000"}, 0, "", "; 3000 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Launch launch;
        launch.args = {"--headless", "--autoplay=1", "--prefs", File("p.sqlite")};
        launch.args.insert(launch.args.end(), c.args.begin(), c.args.end());
        launch.env.emplace_back("CANOPY_ASSETS", File("assets"));
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.out.find(c.frames), std::string::npos) << o.out;
        if (*c.said == '\0') {
            EXPECT_EQ(o.err.find("stopped"), std::string::npos) << o.err;
        } else {
            EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        }
    }
}

// Options out of range are refused before anything runs, with status 2 and what was wrong.
TEST_F(ProgramTest, OptionsOutOfRangeAreRefusedWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--autoplay=nan"},
         "--autoplay: the skill must be a number from 0 to 1 or one of novice, casual, good, not \"nan\""},
        {{"--autoplay=NaN"}, "not \"NaN\""},
        {{"--autoplay=1.5"}, "not \"1.5\""},
        {{"--autoplay=expert"}, "not \"expert\""},
        {{"--start-level", "0"}, "--start-level"},
        {{"--start-level", "1000"}, "--start-level"},
        {{"--size", "0x0"}, "--size: expected WxH"},
        {{"--levels", "-1"}, "--levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        Launch launch;
        launch.args = {"--headless", "--prefs", File("p.sqlite")};
        launch.args.insert(launch.args.end(), c.args.begin(), c.args.end());
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 2) << o.out << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("summary:"), std::string::npos) << o.out;
    }
}

// A run started at a level plays it, below the stored level too; with --repeat-level every duel
// is that level again, after a win as after a loss, from a score of 0.
TEST_F(ProgramTest, ARunStartsAtTheLevelAskedAndRepeatsItWhenAsked) {
    const std::string prefs = File("p.sqlite");
    PlayerPrefs::Open(prefs);
    PlayerPrefs::SetInt("AchieveLevel", 12);
    PlayerPrefs::Close();
    struct Case {
        std::vector<std::string> args;
        std::vector<int> levels;  // of the duels played, in order
    };
    // A perfect player wins every duel; a novice loses some of its six.
    const std::vector<Case> cases = {
        {{"--autoplay=1", "--start-level", "4", "--levels", "3"}, {4, 5, 6}},
        {{"--autoplay=1", "--start-level", "4", "--repeat-level", "--levels", "3"}, {4, 4, 4}},
        {{"--autoplay=novice", "--start-level", "9", "--repeat-level", "--levels", "6"}, {9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        Launch launch;
        launch.args = {"--headless", "--prefs", prefs};
        launch.args.insert(launch.args.end(), c.args.begin(), c.args.end());
        const Outcome o = RunProgram(launch);
        SCOPED_TRACE(o.out);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<int> levels;
        std::istringstream lines(o.out);
        for (std::string line; std::getline(lines, line);) {
            int level = 0;
            if (std::sscanf(line.c_str(), "level %d shots", &level) == 1) {
                levels.push_back(level);
            }
        }
        EXPECT_EQ(levels, c.levels);
        PlayerPrefs::Open(prefs);
        const bool repeated = c.levels.front() == c.levels.back();
        EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), repeated ? c.levels.front() : c.levels.back() + 1);
        if (repeated) {
            EXPECT_EQ(PlayerPrefs::GetInt("Score"), 0) << "the next try starts from nothing";
        } else {
            EXPECT_GT(PlayerPrefs::GetInt("Score"), 0) << "a run goes on with its score";
        }
        PlayerPrefs::Close();
    }
    Launch named;
    named.args = {"--headless", "--prefs", prefs, "--autoplay=casual", "--levels", "1"};
    const Outcome o = RunProgram(named);
    EXPECT_NE(o.out.find("autoplay casual, seed 1"), std::string::npos) << o.out;
}

TEST_F(ProgramTest, AHeadlessRunTakingScreenshotsStopsOnSigterm) {
    Launch launch;
    launch.args = {"--headless", "--levels",      "50", "--screenshot-dir", File("shots"),
                   "--prefs",    File("p.sqlite")};
    launch.signal = SIGTERM;
    launch.when = "canopy-duel: headless";
    launch.delay = 3.0;  // well into drawing frames
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 143);
    EXPECT_LT(o.afterSignal, 5.0);
    EXPECT_NE(o.out.find("summary:"), std::string::npos) << o.out;
}

TEST_F(ProgramTest, AHeadlessDemoTakingScreenshotsEndsOnceItsDuelsAndPicturesAreDone) {
    // No --levels: the demo's own three duels, and every moment's picture (small, to draw fast).
    Launch launch;
    launch.args = {"--headless",       "--size",      "144x256", "--seed",        "3",
                   "--screenshot-dir", File("shots"), "--prefs", File("p.sqlite")};
    launch.limit = 120;
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("summary: 3 duels"), std::string::npos) << o.out;
    for (const char* moment : {"main-view", "aim", "hit", "pause", "boss-bar", "level-won", "settlement"}) {
        EXPECT_TRUE(fs::exists(File("shots/" + std::string(moment) + "-144x256.png"))) << moment;
    }
}

TEST_F(ProgramTest, ImageEffectsRunOnlyWhereFramesAreDrawnAndTheirChoiceIsKept) {
    // Headless runs in turn on one preferences file: a run without screenshots draws no frames and
    // so shows no effects, yet keeps the choice it was given.
    struct Run {
        std::vector<std::string> args;
        const char* shown;
    };
    const std::vector<Run> runs = {
        {{"--screenshot-dir", File("shots")}, "on"},
        {{"--effects", "off", "--screenshot-dir", File("shots")}, "off"},
        {{"--screenshot-dir", File("shots")}, "off"},
        {{"--effects", "on"}, "off"},
        {{"--screenshot-dir", File("shots")}, "on"},
        {{}, "off"},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        Launch launch;
        launch.args = {"--headless", "--size", "144x256", "--frames", "3", "--prefs", File("p.sqlite")};
        launch.args.insert(launch.args.end(), runs[i].args.begin(), runs[i].args.end());
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(std::string("image effects ") + runs[i].shown + "\n"), std::string::npos)
            << o.out;
    }
}

TEST_F(ProgramTest, AWindowStopsOnSigterm) {
    const std::string display = Display();
    if (display.empty()) {
        GTEST_SKIP() << "no Xvfb here";
    }
    Launch launch;
    launch.args = {"--autoplay",       "--size",         "144x256",     "--prefs",      File("p.sqlite"),
                   "--screenshot-dir", File("pictures"), "--audio-out", File("run.wav")};
    launch.env = WindowEnv(display);
    launch.signal = SIGTERM;
    launch.delay = 2.0;
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 143) << o.out << o.err;
    EXPECT_LT(o.afterSignal, 5.0);
    EXPECT_NE(o.out.find("summary:"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("running the headless"), std::string::npos) << "it ran in the window: " << o.out;
    // The pictures and the recording are a headless run's: a window says it makes neither.
    for (const char* option : {"--screenshot-dir", "--audio-out"}) {
        EXPECT_NE(o.err.find(option), std::string::npos) << option << ": " << o.err;
    }
}

// A window run records itself from the frame its game goes live, after the splash's background
// load: the run that set a new best is kept beside the store, and played headless, on a new engine
// with the game loaded at once, it ends its duels as they ended in the window.
TEST_F(ProgramTest, AWindowKeepsItsBestRunAndItPlaysBackHeadlessAsItWasPlayed) {
    const std::string display = Display();
    if (display.empty()) {
        GTEST_SKIP() << "no Xvfb here";
    }
    Launch launch;
    // This seed's careless bot loses its first duel with a hit scored.
    launch.args = {"--autoplay=0", "--seed",  "2",       "--levels",      "1",
                   "--size",       "144x256", "--prefs", File("p.sqlite")};
    launch.env = WindowEnv(display);
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    ASSERT_NE(o.out.find(" lost "), std::string::npos) << o.out;
    const std::string kept = File("p.best-run.cdr");
    ASSERT_TRUE(fs::exists(kept)) << o.out << o.err;
    Launch replay;
    replay.args = {"--headless", "--replay", kept, "--verify"};
    replay.env = {{"DISPLAY", std::nullopt}};
    const Outcome played = RunProgram(replay);
    EXPECT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("verified: every digest matches"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("level 1 lost"), std::string::npos) << played.out;
}

// A virtual display has no vsync: the loop must hold itself to the display's rate (60 a second on
// Xvfb's) and say how long it really ran.
TEST_F(ProgramTest, AWindowWithoutVsyncRunsNoFasterThanTheDisplayAndReportsTheRealTime) {
    const std::string display = Display();
    if (display.empty()) {
        GTEST_SKIP() << "no Xvfb here";
    }
    constexpr int kFrames = 150;
    Launch launch;
    launch.args = {"--autoplay", "--frames", std::to_string(kFrames), "--size",
                   "144x256",    "--prefs",  File("p.sqlite")};
    launch.env = WindowEnv(display);
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.out.find("headless"), std::string::npos) << "it ran in the window: " << o.out;
    EXPECT_GE(o.seconds, kFrames / 62.0) << "faster than 60 frames a second";
    const std::size_t at = o.out.find(std::to_string(kFrames) + " frames in ");
    ASSERT_NE(at, std::string::npos) << o.out;
    const double reported = std::atof(o.out.c_str() + at + std::to_string(kFrames).size() + 11);
    EXPECT_GE(reported, kFrames / 62.0) << o.out;
    EXPECT_LE(reported, o.seconds) << "no more than the run lasted";
}

// Only a display the environment names is tried: with none named the game says so and plays the
// headless demo, with only an X display named it opens its window there; neither run prints what
// probing a display nobody named would (libwayland's complaint about XDG_RUNTIME_DIR).
TEST_F(ProgramTest, OnlyANamedDisplayIsTriedAndTryingLeavesStderrClean) {
    struct Case {
        const char* name;
        bool x11;  // DISPLAY names a virtual X display
        bool window;
    };
    for (const Case c : {Case{"nothing named", false, false}, Case{"only DISPLAY", true, true}}) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> display;
        if (c.x11) {
            display = Display();
            if (display->empty()) {
                continue;  // no Xvfb here
            }
        }
        Launch launch;
        launch.args = {"--autoplay", "--frames", "20", "--size", "144x256", "--prefs", File("p.sqlite")};
        launch.env = {{"DISPLAY", display},
                      {"WAYLAND_DISPLAY", std::nullopt},
                      {"SDL_VIDEODRIVER", std::nullopt},
                      {"XDG_RUNTIME_DIR", std::nullopt}};
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 0) << o.out << o.err;
        EXPECT_EQ(o.out.find("headless") == std::string::npos, c.window) << o.out;
        EXPECT_EQ(o.out.find("no display found") == std::string::npos, c.window) << o.out;
        EXPECT_EQ(o.err.find("XDG_RUNTIME_DIR"), std::string::npos) << o.err;
    }
}

// A recording that cannot be written is refused before anything is played.
TEST_F(ProgramTest, AnUnwritableRecordingIsRefusedBeforeTheRun) {
    fs::create_directories(File("a-folder"));
    for (const std::string& wav : {File("missing/sound.wav"), File("a-folder")}) {
        SCOPED_TRACE(wav);
        Launch launch;
        launch.args = {"--headless", "--levels", "1", "--audio-out", wav, "--prefs", File("p.sqlite")};
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_NE(o.status, 0);
        EXPECT_NE(o.err.find("--audio-out"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(wav), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("canopy-duel: headless"), std::string::npos) << "the run began: " << o.out;
        EXPECT_EQ(o.out.find("summary:"), std::string::npos) << o.out;
    }
    EXPECT_FALSE(fs::exists(File("missing")));
    // A writable one is only tried up front: the run goes ahead and writes it at the end.
    Launch launch;
    launch.args = {"--headless", "--frames",      "30", "--audio-out", File("sound.wav"),
                   "--prefs",    File("p.sqlite")};
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("recorded to"), std::string::npos) << o.out;
    EXPECT_GT(fs::file_size(File("sound.wav")), 44u);
}

TEST_F(ProgramTest, AnotherProgramsDatabaseAsPreferencesIsRefusedUntouched) {
    const std::string path = File("notes.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    auto read = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string before = read();

    Launch launch;
    launch.args = {"--headless", "--levels", "1", "--prefs", path};
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited);
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find(path), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("summary:"), std::string::npos) << "no game was played";
    EXPECT_TRUE(read() == before);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

// A preferences file that cannot be kept (its folder cannot be made) is refused before the run,
// instead of playing on in memory and reporting progress as stored.
TEST_F(ProgramTest, PreferencesThatCannotBeKeptAreRefusedBeforeTheRun) {
    std::ofstream(File("plain-file")) << "a file, not a folder";
    const std::string path = File("plain-file") + "/p.sqlite";
    Launch launch;
    launch.args = {"--headless", "--levels", "1", "--prefs", path};
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find(path), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("summary:"), std::string::npos) << "no game was played: " << o.out;
}

// A preferences file this run cannot keep says why: held by another program, or ours with another
// table layout; nothing is played and the file is left as it was.
TEST_F(ProgramTest, PreferencesHeldByAnotherProgramOrOfAnotherLayoutAreRefusedSayingWhy) {
    const std::string held = File("held.sqlite");
    PlayerPrefs::Open(held);
    PlayerPrefs::SetInt("AchieveLevel", 4);
    PlayerPrefs::Close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(held.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const std::string layout = File("layout.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(layout.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA application_id = 1128550470; CREATE TABLE prefs(name TEXT, number INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    struct Case {
        std::string path;
        const char* said;
    };
    for (const Case& c : {Case{held, "is held by another program"}, Case{layout, "another layout"}}) {
        SCOPED_TRACE(c.said);
        Launch launch;
        launch.args = {"--headless", "--levels", "1", "--prefs", c.path};
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.path), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("summary:"), std::string::npos) << "no game was played: " << o.out;
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    PlayerPrefs::Open(held);
    EXPECT_EQ(PlayerPrefs::GetInt("AchieveLevel"), 4);
    PlayerPrefs::Close();
}

// A window asked for a size the display cannot hold opens smaller, keeping the shape, and says so.
TEST_F(ProgramTest, AWindowSizeThatDoesNotFitTheDisplayIsShrunkAndSaid) {
    const std::string display = Display();  // 1280 x 1024
    if (display.empty()) {
        GTEST_SKIP() << "no Xvfb here";
    }
    struct Case {
        const char* size;
        const char* said;  // "" for nothing
    };
    for (const Case c :
         {Case{"1280x720", "--size 1280x720 does not fit the display; the window opens at 1178x662"},
          Case{"144x256", ""}}) {
        SCOPED_TRACE(c.size);
        Launch launch;
        launch.args = {"--no-splash", "--frames", "3", "--size", c.size, "--prefs", File("p.sqlite")};
        launch.env = WindowEnv(display);
        const Outcome o = RunProgram(launch);
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.status, 0) << o.err;
        if (*c.said == '\0') {
            EXPECT_EQ(o.err.find("does not fit"), std::string::npos) << o.err;
        } else {
            EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        }
    }
}

TEST_F(ProgramTest, ALevelTableNobodyCanWinEndsTheRunBeforeItStartsNamingTheRow) {
    // Every value passes its own check, but a bow of power 3 reaches no enemy 4.5 units away: the
    // run would end at its frame cap with no duel played and status 0.
    std::string levels = "{";
    for (int level = 1; level <= 100; ++level) {
        const std::string id = std::to_string(10000 + level);
        levels += (level > 1 ? ", \"" : "\"") + id + "\": {\"MAIN_KEY\": " + id +
                  R"(, "monsterNum": 2, "bossBlood": 6, "power": )" + (level == 7 ? "3" : "7.3") +
                  R"(, "width": [3.0, 4.5], "height": [0.5, 1.5]})";
    }
    fs::create_directories(dir_ / "assets" / "GameConfigData");
    std::ofstream(dir_ / "assets" / "GameConfigData" / "LevelData.json.txt") << levels << "}";
    Launch launch;
    launch.args = {"--headless", "--levels", "1", "--prefs", File("p.sqlite")};
    launch.env.emplace_back("CANOPY_ASSETS", File("assets"));
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(o.err.find("LevelData.json.txt: row 10007, key \"power\": power 3 cannot reach"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.out.find("level   1"), std::string::npos) << "no duel was played: " << o.out;
}

TEST_F(ProgramTest, AGameSceneWhoseArtCannotBeReadEndsTheRunWithStatusOneNamingTheFile) {
    // Each damaged file sits in an asset root ahead of the others: the world atlas's image that is
    // not a PNG, its description, and the hero's skeleton and atlas description (his art missing
    // would leave the duel with an invisible archer).
    struct Damage {
        const char* file;
        const char* text;
    };
    const Damage damages[] = {
        {"Image/world.png", "not an image"},
        {"Image/world.atlas.json", R"({"sprites": {"leaf": {"x": "left"}}})"},
        {"Skeleton/hero/hero_ske.json", R"({"name": "hero", "armatures": [{"name": )"},
        {"Skeleton/hero/hero_tex.atlas.json", R"({"width": 1e999})"},
        // The hit splash appears only at the first hit: damaged, it must still stop the start.
        {"Skeleton/Splash/Splash_ske.json",
         R"({"name": "Splash", "armatures": [{"name": "Splash", "bones": [{}]}]})"},
    };
    const std::string display = Display();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool window;
    };
    const std::vector<Case> cases = {
        {"headless", {"--headless", "--frames", "30"}, false},
        {"window, splash skipped", {"--no-splash", "--frames", "30"}, true},
        {"window, loaded behind the splash", {"--frames", "300"}, true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.file);
        const fs::path root = dir_ / ("assets-" + std::to_string(&d - damages));
        fs::create_directories((root / d.file).parent_path());
        std::ofstream(root / d.file) << d.text;
        const std::string name = fs::path(d.file).filename().string();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.window && display.empty()) {
                continue;  // no Xvfb here
            }
            Launch launch;
            launch.args = c.args;
            launch.args.insert(launch.args.end(), {"--size", "144x256", "--prefs", File("p.sqlite")});
            if (c.window) {
                launch.env = WindowEnv(display);
            }
            launch.env.emplace_back("CANOPY_ASSETS", root.string());
            const Outcome o = RunProgram(launch);
            ASSERT_TRUE(o.exited) << o.err;
            EXPECT_EQ(o.status, 1) << o.out << o.err;
            EXPECT_NE(o.err.find(name), std::string::npos) << o.err;
            EXPECT_EQ(o.out.find("level   1"), std::string::npos) << "no duel was played: " << o.out;
        }
    }
}

TEST_F(ProgramTest, VersionPrintsTheProjectsVersionAndRunsNothing) {
    Launch launch;
    launch.args = {"--version"};
    launch.limit = 10;
    const Outcome o = RunProgram(launch);
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "canopy-duel " CANOPY_PROJECT_VERSION "\n");
    EXPECT_EQ(o.err, "");
}

}  // namespace
}  // namespace canopy
