// Resident memory of a headless run (drawing off) after 100 and after 1,000 duels played by the bot
// in one scene, as the game's --levels runs do; the goal is flat: at most 1.1 times. A thousand
// duels take a while, so the row only runs when CANOPY_BENCH_LONG is set in the environment (the
// smoke run of the test command leaves it out).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BotLevels.h"

namespace canopy {
namespace {

// VmRSS of this process in kB; 0 where /proc has none.
double ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr);
        }
    }
    return 0;
}

void BM_ResidentAfterDuels(benchmark::State& state) {
    for (auto _ : state) {
        BotLevels run("canopy-bench-memory.sqlite");
        double at100 = 0;
        const double start = ResidentKb();
        for (std::int64_t frames = 0; run.recorder().duels().size() < 1000 && frames < 200000000; ++frames) {
            run.Step();
            if (at100 == 0 && run.recorder().duels().size() >= 100) {
                at100 = ResidentKb();
            }
        }
        const double at1000 = ResidentKb();
        if (run.recorder().duels().size() < 1000) {
            state.SkipWithError("the run stopped before 1,000 duels");
        }
        state.counters["rss_start_MB"] = start / 1024;
        state.counters["rss_100_MB"] = at100 / 1024;
        state.counters["rss_1000_MB"] = at1000 / 1024;
        state.counters["ratio_1000_100"] = at100 > 0 ? at1000 / at100 : 0;
        state.counters["highest_level_won"] = run.recorder().highestWon();
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    if (std::getenv("CANOPY_BENCH_LONG") != nullptr) {
        benchmark::RegisterBenchmark("BM_ResidentAfterDuels", BM_ResidentAfterDuels)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
}  // namespace canopy
