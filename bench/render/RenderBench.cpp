// Submitting and sorting 10,000 sprites on 4 layers with 3 textures per frame, against std::sort of
// 10,000 integer keys in the same run; and the draw calls that scene costs (goal: one per texture
// and layer run, 12 here at most).
//
//   SubmitAndSort  — the batcher alone: submit every sprite, sort, build vertices and runs
//   SceneFrame     — a whole render of a scene of 1,000 / 10,000 / 100,000 sprite renderers on the
//                    recording device (the cost should grow linearly: the ratios per sprite are
//                    printed at the end)
//   StdSortInts    — the baseline
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/SpriteRenderer.h"

using namespace canopy;

namespace {

constexpr int kSprites = 10000;
constexpr int kMostSprites = 100000;
const char* const kLayers[4] = {"Background", "TreeTrunkGrass", "Character", "Effect"};

struct Scene {
    std::vector<std::shared_ptr<Sprite>> sprites;
    struct Item {
        std::size_t sprite;  // index into sprites
        Affine2D world;
        int layer;
    };
    std::vector<Item> items;
};

const Scene& Sprites() {
    static const Scene scene = [] {
        Scene s;
        for (int t = 0; t < 3; ++t) {
            auto texture = std::make_shared<Texture2D>(64, 64);
            texture->name = "t" + std::to_string(t);
            s.sprites.push_back(Sprite::FromTexture(texture));
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-4.0f, 4.0f);
        for (int i = 0; i < kMostSprites; ++i) {
            // Textures and layers mixed in submission order, as a real hierarchy mixes them.
            const std::size_t sprite = rng() % 3;
            const int layer = SortingLayer::GetLayerValueFromName(kLayers[rng() % 4]);
            s.items.push_back({sprite, Affine2D::TRS({pos(rng), pos(rng), 0}, 0, {1, 1, 1}), layer});
        }
        return s;
    }();
    return scene;
}

void SubmitAndSort(benchmark::State& state) {
    const Scene& scene = Sprites();
    SpriteBatch batch;
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteBatchRun> runs;
    for (auto _ : state) {
        batch.Clear();
        for (int i = 0; i < kSprites; ++i) {
            const auto& item = scene.items[static_cast<std::size_t>(i)];
            batch.SubmitSprite(*scene.sprites[item.sprite], item.world, Color::white(), item.layer, 0);
        }
        batch.Build(vertices, runs);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["draw_calls"] = static_cast<double>(runs.size());
}

void SceneFrame(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    engine.ResetScene("Bench");
    bench::AddMainCamera();
    const Scene& scene = Sprites();
    const auto count = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& item = scene.items[i];
        bench::AddSprite(scene.sprites[item.sprite], {item.world.tx, item.world.ty, 0},
                         std::string(SortingLayer::NameOf(item.layer)));
    }
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    for (auto _ : state) {
        render.Render();
    }
    state.counters["draw_calls"] = render.lastFrame().drawCalls;
    state.counters["quads"] = static_cast<double>(render.lastFrame().quads);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void StdSortInts(benchmark::State& state) {
    std::mt19937 rng(11);
    std::vector<int> keys(kSprites);
    for (int& k : keys) {
        k = static_cast<int>(rng());
    }
    std::vector<int> work;
    for (auto _ : state) {
        work = keys;
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

}  // namespace

BENCHMARK(SubmitAndSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneFrame)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kSprites)->Arg(kMostSprites);
BENCHMARK(StdSortInts)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds();
    if (s.count("StdSortInts") != 0) {
        const double base = s.at("StdSortInts");
        for (const char* name : {"SubmitAndSort", "SceneFrame/10000"}) {
            if (s.count(name) != 0) {
                std::printf("ratio %s / std::sort of %d ints: %.2f\n", name, kSprites, s.at(name) / base);
            }
        }
    }
    const std::string smallest = "SceneFrame/1000";
    for (int n : {1000, kSprites, kMostSprites}) {
        const std::string name = "SceneFrame/" + std::to_string(n);
        if (s.count(name) != 0) {
            std::printf("scene frame of %d sprites: %.1f us, %.1f ns a sprite", n, s.at(name) * 1e6,
                        s.at(name) * 1e9 / n);
            // Linear cost keeps this near 1.
            if (n != 1000 && s.count(smallest) != 0) {
                std::printf(", %.2f x the cost a sprite at 1,000", s.at(name) / n / (s.at(smallest) / 1000));
            }
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}
