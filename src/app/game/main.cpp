// canopy-duel: the portrait archery duel. See GameProgram.h for what each mode does.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/bot/PlayerModel.h"
#include "app/game/GameProgram.h"
#include "game/flow/LocalData.h"
#include "platform/core/Version.h"
#include "platform/log/StartupTrace.h"
#include "platform/render/GlDriver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

// The status of a program that ends before its game runs (bad options, --help, --version, a game
// that could not start). In a browser page main returning does not end the program (the page's
// frames may still run it), so the page would wait for a first frame that never comes: the program
// is ended there for the page to show what it printed.
int EndsEarly(int status) {
#ifdef __EMSCRIPTEN__
    emscripten_force_exit(status);
#endif
    return status;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no step handles ends the program with its message
int main(int argc, char** argv) {
    canopy::StartupTrace::Mark("main");
    canopy::PinGlDriverForLeakChecks();
    canopy::ProgramOptions options;
    CLI::App app{
        "canopy-duel: a portrait archery duel in the forest canopy. Press below the top band, drag to "
        "draw and aim, release to shoot (let go where you pressed to cancel). Esc or P pauses a duel; on "
        "the main view Esc quits."};
    app.set_version_flag("--version", "canopy-duel " + std::string(canopy::Version::Text()),
                         "print the version and exit");
    app.add_flag("--headless", options.headless,
                 "run without a window (offscreen, fixed 1/60 s frames; implies --autoplay)");
    std::string autoplay;
    auto* autoplayOption =
        app.add_option(
               "--autoplay", autoplay,
               "let the bot play; optional skill 0..1 (default 0.9) or a player: novice, casual, good")
            ->expected(0, 1);
    bool noSplash = false;
    app.add_flag("--no-splash", noSplash,
                 "start on the game, without the splash (a headless run never shows it)");
    app.add_option("--seed", options.seed, "seed of the game's and the bot's random draws");
    app.add_option("--start-level", options.startLevel,
                   "start the run at this level, 1 to 999 (the store's level is set to it first)")
        ->check(CLI::Range(1, canopy::LocalData::kMaxLevel));
    app.add_flag("--repeat-level", options.repeatLevel,
                 "play every duel at the level the run started at, won or lost, with a fresh score (for "
                 "measuring how hard a level is: scripts/difficulty.sh)");
    app.add_option(
           "--levels", options.levels,
           "stop after this many duels (won, lost or left), 0 to 100000; 0 (the default): no limit in "
           "a window, a 3-duel demo headless")
        ->check(CLI::Range(0, canopy::GameProgram::kMaxLevelsOption));
    app.add_option("--frames", options.frames,
                   "stop after this many frames, 0 to 100000000; 0 (the default): no limit (headless "
                   "runs still stop after their duels or 600000 frames)")
        ->check(CLI::Range(0, canopy::GameProgram::kMaxFramesOption));
    app.add_option(
        "--screenshot-dir", options.screenshotDir,
        "headless: write PNGs of the key moments of a duel here (in a window the key A saves one)");
    app.add_option("--audio-out", options.audioOut,
                   "headless: record what the game plays, at the game's own timing, into this WAV file");
    app.add_option("--prefs", options.prefs, "preferences store file (progress and best score)");
    app.add_option("--effects", options.effects,
                   "image effects (bloom, the head-shot ripple): on or off; kept for later runs (default on)")
        ->check(CLI::IsMember({"on", "off"}));
    std::string size;
    app.add_option("--size", size, "screen size WxH in pixels (default 720x1280)");
    app.add_option("--record", options.record,
                   "write a replay of the run into this file as it ends (any mode; a window run then starts "
                   "on the game, without the splash)");
    auto* replayOption = app.add_option(
        "--replay", options.replay,
        "play a recorded run: in a window at its own pace (Esc stops), headless at full speed; it plays at "
        "its recorded screen size and seed, on a store of its own");
    app.add_flag("--verify", options.verify,
                 "with --replay: check every duel's end against the recording and exit 4 naming the first "
                 "duel that differs")
        ->needs(replayOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Every option refused ends with 2, as the checks below do (CLI11 has a status per kind).
        const int status = app.exit(e);
        return EndsEarly(status == 0 ? 0 : 2);
    }
    options.splash = !noSplash;

    if (autoplayOption->count() > 0) {
        options.autoplay = true;
        if (auto named = canopy::PlayerModel::Named(autoplay)) {
            options.player = autoplay;
        } else if (!autoplay.empty()) {
            try {
                std::size_t used = 0;
                options.skill = std::stof(autoplay, &used);
                // Written so that NaN, which no comparison holds for, is refused too.
                if (used != autoplay.size() || !(options.skill >= 0 && options.skill <= 1)) {
                    throw std::invalid_argument(autoplay);
                }
            } catch (const std::exception&) {
                std::fprintf(stderr,
                             "--autoplay: the skill must be a number from 0 to 1 or one of %s, not \"%s\"\n",
                             std::string(canopy::PlayerModel::kNames).c_str(), autoplay.c_str());
                return EndsEarly(2);
            }
        }
    }
    if (!size.empty()) {
        int w = 0;
        int h = 0;
        char tail = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr,
                         "--size: expected WxH in pixels (64 to 8192 each), e.g. 1080x2340, not \"%s\"\n",
                         size.c_str());
            return EndsEarly(2);
        }
        options.width = w;
        options.height = h;
        options.sizeAsked = true;
    }
#ifdef __EMSCRIPTEN__
    // In a browser page Run returns before the first frame and the page's frames go on calling
    // into the program (each duel's end, the run's end), so it lives as long as the page does.
    static canopy::GameProgram program(options);  // process-lifetime: the page's one run
    const int status = program.Run();
#else
    const int status = canopy::GameProgram(options).Run();
#endif
    canopy::StartupTrace::Mark("program ended");
    return status != 0 ? EndsEarly(status) : status;
}
