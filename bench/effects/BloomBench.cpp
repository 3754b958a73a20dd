// A frame of 200 sprites at 720 x 1280 on the offscreen GL ES renderer, with bloom and without any
// image effect, in one run; the ratio is what bloom costs a frame (goal: at most 2x). The bloom is
// taken twice: with the component's defaults (working images at half size) and as the duel sets it
// up (a quarter). Times are real time: the software rasteriser draws on threads of its own, which
// the CPU time of this one misses. FrameInPasses profiles the same frames pass by pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/effects/DuelEffects.h"
#include "effects/BloomEffect.h"
#include "effects/EffectShaders.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"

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

// Hands every call on to the window's device and lets the device finish its work at each step of a
// frame, so that each step's time is its own: the world (from the frame's start to its first
// blit), then every blit until the next (the pass and the little the effect does before the next),
// then the read-back. Waiting at every step costs what the rasteriser's threads would otherwise
// overlap, so the steps add up to more than a frame that is not profiled.
class PassClock final : public RenderDevice {
public:
    explicit PassClock(RenderDevice& inner) : inner_(inner) {}

    // Milliseconds of each step of every frame so far: the world, then the blits in order, then
    // the read-back ("read"). The name of a blit is the pass and the destination's size.
    struct Step {
        std::string name;
        std::vector<double> ms;
    };
    [[nodiscard]] std::vector<Step>& steps() { return steps_; }

    void BeginFrame(int width, int height, std::optional<Color> clear) override {
        inner_.Finish();
        step_ = 0;
        Start("world");
        inner_.BeginFrame(width, height, clear);
    }
    void SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) override {
        inner_.SetRenderTarget(target, clear);
    }
    void SetViewProjection(const Affine2D& toClip) override { inner_.SetViewProjection(toClip); }
    void Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) override {
        inner_.Draw(run, vertices);
    }
    void DrawRuns(std::span<const SpriteBatchRun> runs, std::vector<SpriteVertex>& vertices) override {
        inner_.DrawRuns(runs, vertices);
    }
    void EndFrame() override { inner_.EndFrame(); }
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override {
        Start("read");
        auto pixels = inner_.ReadPixels();
        Start("");
        return pixels;
    }
    [[nodiscard]] bool SupportsShader(const Shader& shader) override { return inner_.SupportsShader(shader); }
    void ReleaseRenderTarget(std::uint64_t id) override { inner_.ReleaseRenderTarget(id); }
    void Finish() override { inner_.Finish(); }

protected:
    void BlitPass(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                  int pass) override {
        Start("pass " + std::to_string(pass) + " " + std::to_string(destination.width()) + "x" +
              std::to_string(destination.height()));
        inner_.Blit(source, destination, material, pass);
    }

private:
    // Ends the running step (once the device is done with it) and starts `name`; "" starts none.
    void Start(const std::string& name) {
        inner_.Finish();
        const auto now = std::chrono::steady_clock::now();
        if (running_) {
            if (steps_.size() <= step_) {
                steps_.push_back({running_name_, {}});
            }
            steps_[step_].ms.push_back(std::chrono::duration<double, std::milli>(now - since_).count());
            ++step_;
        }
        running_ = !name.empty();
        running_name_ = name;
        since_ = now;
    }

    RenderDevice& inner_;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    bool running_ = false;
    std::string running_name_;
    std::chrono::steady_clock::time_point since_;
};

// The frame's steps one at a time, medians in milliseconds; the argument is the bloom: 0 none, 1 the
// defaults, 2 the duel's.
void FrameInPasses(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    GameWindow window(WindowOptions{"bench", 720, 1280, true, false});
    window.Attach(engine);
    const Bloom kinds[] = {Bloom::None, Bloom::Defaults, Bloom::AsTheDuel};
    AddBloom(bench::AddMainCamera(), kinds[state.range(0)]);
    AddSprites();
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    PassClock clock(window.device());
    render.AttachDevice(&clock);
    engine.Tick(1.0f / 60.0f);  // untimed: shaders compiled, render targets made
    benchmark::DoNotOptimize(render.ReadFrame());
    clock.steps().clear();
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(render.ReadFrame());
    }
    render.AttachDevice(&window.device());
    for (std::size_t i = 0; i < clock.steps().size(); ++i) {
        std::vector<double>& ms = clock.steps()[i].ms;
        if (ms.empty()) {
            continue;
        }
        std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
        state.counters[std::to_string(i) + " " + clock.steps()[i].name] = ms[ms.size() / 2];
    }
}

}  // namespace

BENCHMARK(FramesInTurn)->ArgName("duel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithBloom)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithTheDuelsBloom)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameInPasses)->ArgName("bloom")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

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
