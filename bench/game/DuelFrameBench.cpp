// A duel frame drawn through the recording device (sprites, skeletons, particles and the UI batched
// and handed to the null device) against the same frame with drawing off (goal: at most 3 times).
//
// The bot plays the first level until its duel has run for two seconds; from there every measured
// iteration ticks one frame with drawing off, timed, and then renders that same frame, timed, so
// both figures come from the same scenes in the same run. The bot keeps playing during the
// iterations, so the frames are those of a running duel (shots, hits, effects). Times are this
// thread's CPU time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/bot/AutoplayBot.h"
#include "app/bot/RunRecorder.h"
#include "content/GameScene.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"

namespace canopy {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// This thread's CPU seconds: the machine's other load does not count against either side.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_DuelFrameDrawnVsNotDrawn(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    const std::string prefs =
        (std::filesystem::temp_directory_path() / "canopy-bench-duel-frame.sqlite").string();
    std::filesystem::remove(prefs);
    PlayerPrefs::Open(prefs);
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
    Screen::SetSize(720, 1280);
    EventCenter::Reset();
    Resources::ClearTemplates();
    GameManageScript::Level = 1;
    {
        auto engine = std::make_unique<Engine>(EngineSettings{3});
        RenderSystem& render = engine->GetSystem<RenderSystem>();
        render.SetDrawing(false);
        GameScene::Register(*engine);
        engine->LoadSceneNow(GameScene::kName);
        AutoplayBot bot(BotSettings{1.0f, 3});
        RunRecorder recorder;
        for (int frames = 0; recorder.openFrames() < 120 && frames < 100000; ++frames) {
            bot.Step();
            engine->Tick(kFrame);
            recorder.Observe();
        }
        if (!recorder.isOpen()) {
            state.SkipWithError("no duel began");
        }
        double logicS = 0;
        double drawS = 0;
        double quads = 0;
        double drawCalls = 0;
        double worldCalls = 0;
        double inDuel = 0;
        for (auto _ : state) {
            const double t0 = ThreadSeconds();
            bot.Step();
            engine->Tick(kFrame);
            const double t1 = ThreadSeconds();
            render.SetDrawing(true);
            render.Render();
            const double t2 = ThreadSeconds();
            render.SetDrawing(false);
            recorder.Observe();
            logicS += t1 - t0;
            drawS += t2 - t1;
            quads += static_cast<double>(render.lastFrame().quads);
            drawCalls += render.lastFrame().drawCalls;
            worldCalls += render.lastFrame().worldDrawCalls;
            inDuel += recorder.isOpen() ? 1 : 0;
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
        engine.reset();
    }
    GameManageScript::LeadingBranch = nullptr;
    GameManageScript::TargetBranch = nullptr;
    GameManageScript::LastBranch = nullptr;
    PlayerPrefs::Close();
    std::filesystem::remove(prefs);
    Haptics::SetBackend(nullptr);
}
BENCHMARK(BM_DuelFrameDrawnVsNotDrawn)->Unit(benchmark::kMicrosecond)->Iterations(900);

}  // namespace
}  // namespace canopy
