// A duel frame drawn through the recording device (sprites, skeletons, particles and the UI batched
// and handed to the null device) against the same frame with drawing off (goal: at most 3 times).
//
// The bot plays the first level until its duel has run for two seconds, then plays a few frames
// more, ticked and drawn but not timed: the first drawn frame rasterises the glyphs and builds the
// atlases, and the first few size the batches' and the device's storage, none of which a steady
// frame does (the first run in a process is also rehearsed once, untimed, below). From there every measured
// iteration ticks one frame with drawing off, timed, and then renders that same frame, timed, so both figures
// come from the same scenes in the same run. The bot keeps playing during the iterations, so the frames are
// those of a running duel (shots, hits, effects). Times are this thread's CPU time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>

#include "BotLevels.h"
#include "platform/render/RenderSystem.h"

namespace canopy {
namespace {

constexpr int kWarmUpFrames = 30;

// This thread's CPU seconds: the machine's other load does not count against either side.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One run of the first level's duel: set up, played to two seconds into the duel with drawing
// off, and torn down again at the end.
class DuelRun {
public:
    DuelRun() : render_(&levels_.engine().GetSystem<RenderSystem>()) {
        for (int frames = 0; levels_.recorder().openFrames() < 120 && frames < 100000; ++frames) {
            levels_.Step();
        }
    }

    [[nodiscard]] bool inDuel() const { return levels_.recorder().isOpen(); }
    [[nodiscard]] const RenderSystem::FrameStats& lastFrame() const { return render_->lastFrame(); }

    // Plays one frame with drawing off, then draws it; the seconds of each.
    struct Times {
        double logic;
        double draw;
    };
    Times Frame() {
        const double t0 = ThreadSeconds();
        levels_.Play();
        const double t1 = ThreadSeconds();
        render_->SetDrawing(true);
        render_->Render();
        const double t2 = ThreadSeconds();
        render_->SetDrawing(false);
        levels_.Observe();
        return {t1 - t0, t2 - t1};
    }

private:
    BotLevels levels_{"canopy-bench-duel-frame.sqlite"};
    RenderSystem* render_;
};

void BM_DuelFrameDrawnVsNotDrawn(benchmark::State& state) {
    // The bot plays the same duel every run. The first run in a process rasterises glyphs and loads
    // what the duel shows as it first shows it, frames into the duel; so, once, the whole run is
    // played untimed first, and every measured run finds what later runs would.
    static bool rehearsed = false;
    if (!rehearsed) {
        rehearsed = true;
        DuelRun rehearsal;
        for (benchmark::IterationCount i = 0; i < kWarmUpFrames + state.max_iterations; ++i) {
            (void)rehearsal.Frame();
        }
    }
    DuelRun run;
    if (!run.inDuel()) {
        state.SkipWithError("no duel began");
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        (void)run.Frame();
    }
    double logicS = 0;
    double drawS = 0;
    double quads = 0;
    double drawCalls = 0;
    double worldCalls = 0;
    double inDuel = 0;
    for (auto _ : state) {
        const DuelRun::Times t = run.Frame();
        logicS += t.logic;
        drawS += t.draw;
        quads += static_cast<double>(run.lastFrame().quads);
        drawCalls += run.lastFrame().drawCalls;
        worldCalls += run.lastFrame().worldDrawCalls;
        inDuel += run.inDuel() ? 1 : 0;
    }
    const auto n = static_cast<double>(state.iterations());
    if (n > 0 && logicS > 0) {
        state.counters["us_not_drawn"] = 1e6 * logicS / n;
        state.counters["us_drawn"] = 1e6 * (logicS + drawS) / n;
        state.counters["ratio"] = (logicS + drawS) / logicS;
        state.counters["quads"] = quads / n;
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["world_draw_calls"] = worldCalls / n;
        state.counters["in_duel"] = inDuel / n;
    }
}
BENCHMARK(BM_DuelFrameDrawnVsNotDrawn)->Unit(benchmark::kMicrosecond)->Iterations(900);

}  // namespace
}  // namespace canopy
