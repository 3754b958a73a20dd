// Resident memory of a headless run (drawing off) after 100 and after 1,000 duels played by the bot
// in one scene, as the game's --levels runs do; the goal is flat: at most 1.1 times. A thousand
// duels take a while, so the row only runs when CANOPY_BENCH_LONG is set in the environment (the
// smoke run of the test command leaves it out).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
    Debug::SetConsoleEnabled(false);
    const std::string prefs =
        (std::filesystem::temp_directory_path() / "canopy-bench-memory.sqlite").string();
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
    Screen::SetSize(720, 1280);
    for (auto _ : state) {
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
        double at100 = 0;
        const double start = ResidentKb();
        for (std::int64_t frames = 0; recorder.duels().size() < 1000 && frames < 200000000; ++frames) {
            bot.Step();
            engine->Tick(kFrame);
            recorder.Observe();
            if (at100 == 0 && recorder.duels().size() >= 100) {
                at100 = ResidentKb();
            }
        }
        const double at1000 = ResidentKb();
        if (recorder.duels().size() < 1000) {
            state.SkipWithError("the run stopped before 1,000 duels");
        }
        state.counters["rss_start_MB"] = start / 1024;
        state.counters["rss_100_MB"] = at100 / 1024;
        state.counters["rss_1000_MB"] = at1000 / 1024;
        state.counters["ratio_1000_100"] = at100 > 0 ? at1000 / at100 : 0;
        state.counters["highest_level_won"] = recorder.highestWon();
        engine.reset();
        GameManageScript::LeadingBranch = nullptr;
        GameManageScript::TargetBranch = nullptr;
        GameManageScript::LastBranch = nullptr;
        PlayerPrefs::Close();
    }
    std::filesystem::remove(prefs);
    Haptics::SetBackend(nullptr);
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
