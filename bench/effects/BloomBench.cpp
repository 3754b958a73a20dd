// A frame of 200 sprites at 720 x 1280 on the offscreen GL ES renderer, with bloom and without any
// image effect, in one run; the ratio is what bloom costs a frame (goal: at most 2x). Times are real
// time: the software rasteriser draws on threads of its own, which the CPU time of this one misses.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"

using namespace canopy;

namespace {

void Frame(benchmark::State& state, bool bloom) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    GameWindow window(WindowOptions{"bench", 720, 1280, true, false});
    window.Attach(engine);
    Camera& camera = bench::AddMainCamera();
    if (bloom) {
        camera.gameObject().AddComponent<BloomEffect>().shader = EffectShaders::Bloom();
    }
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
    Frame(state, true);
}
void FrameWithoutEffects(benchmark::State& state) {
    Frame(state, false);
}

}  // namespace

BENCHMARK(FrameWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithBloom)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.Has("FrameWithoutEffects") && reporter.Has("FrameWithBloom")) {
        std::printf("ratio frame with bloom / without post effects: %.2f\n",
                    reporter.At("FrameWithBloom") / reporter.At("FrameWithoutEffects"));
    }
    benchmark::Shutdown();
    return 0;
}
