#pragma once
// The program around the game scene: a desktop window played with mouse or touch, or a headless
// run (fixed 1/60 s frames, deterministic with the seed) played by the autoplay bot, printing one
// line per duel and a summary, with screenshots at the key moments of a duel when asked.
#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"

namespace canopy {

struct ProgramOptions {
    bool headless = false;
    bool splash = true;  // a window starts on the splash scene; headless runs start on the game
    bool autoplay = false;
    float skill = 0.9f;
    std::string player;  // a named player model for the bot ("novice", ...); empty: by skill
    std::uint32_t seed = 1;
    int levels = 0;      // duels to play before stopping; 0: no limit in a window, a short demo headless
    int frames = 0;      // frames before stopping; 0: no limit
    int startLevel = 0;  // the level the run starts at; 0: the stored one
    bool repeatLevel = false;  // every duel at the run's first level again, from a score of 0
    std::string screenshotDir;
    std::string prefs;
    std::string audioOut;  // headless: record the game's sound into this WAV file
    std::string effects;   // "on" or "off" (kept in the preferences); empty: the kept choice, on at first
    int width = 720;
    int height = 1280;
    bool sizeAsked = false;  // --size was given (a window that must be made smaller says so)
    std::string record;      // write the run's replay into this file
    std::string replay;      // play this replay instead of a bot or a player
    bool verify = false;     // with replay: check every duel's digest against the recording
};

class GameProgram {
public:
    static constexpr int kDemoLevels = 3;
    // A headless run asked for duels stops after this many frames per duel (about 2.8 minutes of
    // game time each, several times the longest duel of the tables) and says it stopped short.
    static constexpr int kFramesPerDuel = 10000;
    // The exit status of a headless run that reached that cap before its duels were played.
    static constexpr int kStoppedShort = 3;
    // The exit status of a replay whose playback did not end its duels as recorded (--verify).
    static constexpr int kReplayDiffers = 4;
    // The largest values the command line takes.
    static constexpr int kMaxLevelsOption = 100000;
    static constexpr int kMaxFramesOption = 100000000;

    explicit GameProgram(ProgramOptions options) : options_(std::move(options)) {}
    // Runs the game; the process's exit status.
    int Run();

private:
    int RunWindow();
    int RunHeadless();
    // The bot's settings from the options.
    [[nodiscard]] struct BotSettings Bot() const;
    // Sets the stored level to --start-level; remembers the run's first level for --repeat-level.
    void StartAt();
    // After a duel closed: with --repeat-level, the next duel is the first level again, run afresh.
    void Repeat() const;
    int firstLevel_ = 1;
    // Reads --replay and takes its seed, its screen size and the rest of its settings; the status to
    // end with (2, said why) or -1.
    int LoadReplay();
    // Writes --record; false (said why) when it cannot.
    bool SaveRecording(const class ReplayRecorder& tape) const;
    std::optional<Replay> replay_;
    // Opens the preferences and reads the tables; the status to end with (1 or 2, said why on
    // standard error), or -1 when the game can go on. Run starts it on a worker while the window
    // opens; StoresRead waits for it.
    int ReadStores();
    int StoresRead();
    ProgramOptions options_;
    std::future<int> stores_;
    int storesStatus_ = -1;
    bool effects_ = true;  // bloom and the head-shot ripple, wherever frames are drawn
};

}  // namespace canopy
