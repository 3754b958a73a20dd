// A frame of 200 sprites at 720 x 1280 on the offscreen GL ES renderer, with bloom and without any
// image effect, in one run; the ratio is what bloom costs a frame (goal: at most 2x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace canopy;

namespace {

std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

void Frame(benchmark::State& state, bool bloom) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    GameWindow window(WindowOptions{"bench", 720, 1280, true, false});
    window.Attach(engine);
    GameObject& cam = GameObject::Create(Camera::kMainCameraName);
    cam.AddComponent<Camera>();
    if (bloom) {
        cam.AddComponent<BloomEffect>().shader = EffectShaders::Bloom();
    }
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            texture->SetPixel(x, y, {1.0f, 0.6f + 0.006f * static_cast<float>(x), 0.2f, 1});
        }
    }
    const auto sprite = Sprite::FromTexture(texture);
    for (int i = 0; i < 200; ++i) {
        GameObject& go = GameObject::Create("s");
        go.transform().SetPosition(
            {static_cast<float>(i % 10) * 0.7f - 3.2f, static_cast<float>(i / 10) * 0.6f - 6.0f, 0});
        go.AddComponent<SpriteRenderer>().SetSprite(sprite);
    }
    RenderSystem& render = engine.GetSystem<RenderSystem>();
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                Seconds()[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(FrameWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithBloom)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = Seconds();
    if (s.count("FrameWithoutEffects") != 0 && s.count("FrameWithBloom") != 0) {
        std::printf("ratio frame with bloom / without post effects: %.2f\n",
                    s.at("FrameWithBloom") / s.at("FrameWithoutEffects"));
    }
    benchmark::Shutdown();
    return 0;
}
