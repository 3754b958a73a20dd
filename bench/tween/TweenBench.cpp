// One frame of 10,000 running world-position tweens against the floor of a plain loop that eases and
// interpolates 10,000 vectors held in arrays. The figure that matters is the ratio, printed at the end
// (goal: at most 2.5); with repetitions it is taken from the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace canopy {
namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongDuration = 1.0e6f;  // the tweens keep running through every measured frame

void BM_TweenFrame10000Moves(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        Transform& t = GameObject::Create("o").transform();
        const int row = i / 100;
        t.SetPosition({static_cast<float>(i % 100), static_cast<float>(row), 0});
        Tween::Move(t, {0, 0, 0}, kLongDuration);
    }
    TweenManager& tweens = engine.GetSystem<TweenManager>();
    tweens.UpdateTweens(kFrame);  // start values are read here, not in the measured frames
    for (auto _ : state) {
        tweens.UpdateTweens(kFrame);
        benchmark::ClobberMemory();
    }
    if (tweens.activeCount() != static_cast<std::size_t>(kCount)) {
        state.SkipWithError("tweens ended during the run");
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenFrame10000Moves);

void BM_PlainLerp10000Vectors(benchmark::State& state) {
    std::vector<Vector3> from(kCount);
    std::vector<Vector3> to(kCount);
    std::vector<Vector3> current(kCount);
    std::vector<float> elapsed(kCount, 0.0f);
    std::vector<float> duration(kCount, kLongDuration);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const std::size_t row = i / 100;
        from[i] = {static_cast<float>(i % 100), static_cast<float>(row), 0};
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < current.size(); ++i) {
            elapsed[i] += kFrame;
            const float t = elapsed[i] / duration[i];
            current[i] = Vector3::LerpUnclamped(from[i], to[i], t * (2.0f - t));  // the same out-quad ease
        }
        benchmark::DoNotOptimize(current.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainLerp10000Vectors);

}  // namespace
}  // namespace canopy

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    canopy::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ratio = reporter.Ratio("BM_TweenFrame10000Moves", "BM_PlainLerp10000Vectors");
        ratio > 0) {
        std::printf("tween frame / plain interpolation = %.2f (real time; goal <= 2.5)\n", ratio);
    }
    benchmark::Shutdown();
    return 0;
}
