// A whole level played headless by the bot, without rendering (the recording device): frames
// simulated per second of wall time, over the 60 frames a second the game shows, is how many times
// faster than real time the game's logic runs (goal: at least 2,000).
#include <benchmark/benchmark.h>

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

void BM_BotPlaysLevelOne(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    const std::string prefs = (std::filesystem::temp_directory_path() / "canopy-bench-level.sqlite").string();
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
    Screen::SetSize(720, 1280);
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(prefs);
        PlayerPrefs::Open(prefs);
        EventCenter::Reset();
        Resources::ClearTemplates();
        GameManageScript::Level = 1;
        auto engine = std::make_unique<Engine>(EngineSettings{3});
        engine->GetSystem<RenderSystem>().SetDrawing(false);
        GameScene::Register(*engine);
        engine->LoadSceneNow(GameScene::kName);
        AutoplayBot bot(BotSettings{1.0f, 3});
        RunRecorder recorder;
        state.ResumeTiming();
        // From the main view's play button to the end of the first duel.
        while (recorder.duels().empty() && frames < 100000000) {
            bot.Step();
            engine->Tick(kFrame);
            recorder.Observe();
            ++frames;
        }
        state.PauseTiming();
        if (recorder.duels().empty() || !recorder.duels().front().won) {
            state.SkipWithError("the bot did not win level 1");
        }
        engine.reset();
        GameManageScript::LeadingBranch = nullptr;
        GameManageScript::TargetBranch = nullptr;
        GameManageScript::LastBranch = nullptr;
        state.ResumeTiming();
    }
    PlayerPrefs::Close();
    std::filesystem::remove(prefs);
    Haptics::SetBackend(nullptr);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysLevelOne)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace canopy

BENCHMARK_MAIN();
