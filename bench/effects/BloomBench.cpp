// A frame of 200 sprites at 720 x 1280 on the offscreen GL ES renderer, with bloom and without any
// image effect, in one run; the ratio is what bloom costs a frame (goal: at most 2x). The bloom is
// taken twice: with the component's defaults (working images at half size) and as the duel sets it
// up (a quarter). Times are real time: the software rasteriser draws on threads of its own, which
// the CPU time of this one misses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "app/effects/DuelEffects.h"
#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"

using namespace canopy;

namespace {

// The scene both frames draw: 200 sprites of a bright gradient in rows in front of the main camera.
void AddSprites() {
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            texture->SetPixel(x, y, {1.0f, 0.6f + 0.006f * static_cast<float>(x), 0.2f, 1});
        }
    }
    const auto sprite = Sprite::FromTexture(texture);
    for (int i = 0; i < 200; ++i) {
        const int row = i / 10;
        bench::AddSprite(
            sprite, {static_cast<float>(i % 10) * 0.7f - 3.2f, static_cast<float>(row) * 0.6f - 6.0f, 0});
    }
}

enum class Bloom { None, Defaults, AsTheDuel };

// The bloom `kind` on the camera; nullptr for none.
BloomEffect* AddBloom(Camera& camera, Bloom kind) {
    if (kind == Bloom::None) {
        return nullptr;
    }
    auto& bloom = camera.gameObject().AddComponent<BloomEffect>();
    if (kind == Bloom::AsTheDuel) {
        DuelEffects::SetUpBloom(bloom);
    } else {
        bloom.shader = EffectShaders::Bloom();
    }
    return &bloom;
}

void Frame(benchmark::State& state, Bloom kind) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    GameWindow window(WindowOptions{"bench", 720, 1280, true, false});
    window.Attach(engine);
    AddBloom(bench::AddMainCamera(), kind);
    AddSprites();
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    // One frame before the timing: the first one compiles the shaders and makes the render targets,
    // which a steady frame does not do. Each timed batch comes with its own engine and window.
    engine.Tick(1.0f / 60.0f);
    benchmark::DoNotOptimize(render.ReadFrame());
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        // Reading the frame back waits for the renderer to finish it.
        benchmark::DoNotOptimize(render.ReadFrame());
    }
}

void FrameWithBloom(benchmark::State& state) {
    Frame(state, Bloom::Defaults);
}
void FrameWithTheDuelsBloom(benchmark::State& state) {
    Frame(state, Bloom::AsTheDuel);
}
void FrameWithoutEffects(benchmark::State& state) {
    Frame(state, Bloom::None);
}

// The same two frames taken in turns on one engine and window, bloom switched on for every other
// frame, so that both meet the same rasteriser threads, caches and clock; the counters are the
// median of each kind and their ratio. Separate batches, as above, each start their own renderer and
// wander by a tenth or more from run to run. The argument is the bloom: 0 the defaults, 1 the duel's.
void FramesInTurn(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    GameWindow window(WindowOptions{"bench", 720, 1280, true, false});
    window.Attach(engine);
    BloomEffect& bloom =
        *AddBloom(bench::AddMainCamera(), state.range(0) == 0 ? Bloom::Defaults : Bloom::AsTheDuel);
    AddSprites();
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    std::vector<double> with;
    std::vector<double> without;
    const auto frame = [&](bool on) {
        bloom.SetEnabled(on);
        const auto start = std::chrono::steady_clock::now();
        engine.Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(render.ReadFrame());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    frame(true);  // untimed: shaders compiled, render targets made
    frame(false);
    for (auto _ : state) {
        with.push_back(frame(true));
        without.push_back(frame(false));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    if (!with.empty()) {
        const double msWith = median(with);
        const double msWithout = median(without);
        state.counters["ms_with_bloom"] = msWith;
        state.counters["ms_without"] = msWithout;
        state.counters["ratio"] = msWith / msWithout;
    }
}

}  // namespace

BENCHMARK(FramesInTurn)->ArgName("duel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithBloom)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithTheDuelsBloom)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.Has("FrameWithoutEffects")) {
        for (const char* name : {"FrameWithBloom", "FrameWithTheDuelsBloom"}) {
            if (reporter.Has(name)) {
                std::printf("ratio %s / without post effects: %.2f\n", name,
                            reporter.At(name) / reporter.At("FrameWithoutEffects"));
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
