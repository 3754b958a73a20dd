// A whole level played headless by the bot, without rendering (the recording device): frames
// simulated per second of processor time, over the 60 frames a second the game shows, is how many
// times faster than real time the game's logic runs. BotPlaysLevelOne keeps its progress in a
// file as the game does for a player: each moment of the duel committed, the run synced to the disk
// when the duel ends; BotPlaysLevelOneUnsaved plays on the throwaway store a headless run, a
// difficulty measurement or a replay's verification uses without --prefs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BotLevels.h"
#include "platform/prefs/PlayerPrefs.h"

namespace canopy {
namespace {

void BM_BotPlaysLevelOne(benchmark::State& state, const char* prefsFileName) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<BotLevels>(prefsFileName);
        if (*prefsFileName != '\0' && !PlayerPrefs::IsPersistent()) {
            // In memory, it would measure the unsaved level under the saved one's name.
            state.SkipWithError("the progress file did not open");
            break;
        }
        state.ResumeTiming();
        // From the main view's play button to the end of the first duel.
        while (run->recorder().duels().empty() && frames < 100000000) {
            run->Step();
            ++frames;
        }
        state.PauseTiming();
        if (run->recorder().duels().empty() || !run->recorder().duels().front().won) {
            state.SkipWithError("the bot did not win level 1");
        }
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_BotPlaysLevelOne, , "canopy-bench-level.sqlite")
    ->Name("BM_BotPlaysLevelOne")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BotPlaysLevelOne, , "")
    ->Name("BM_BotPlaysLevelOneUnsaved")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace canopy

BENCHMARK_MAIN();
