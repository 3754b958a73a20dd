// The engine's per-frame cost with 1,000 active objects, each with one empty Update, against the floor
// of 1,000 plain virtual calls. The interesting figure is the ratio of the two.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

constexpr int kObjects = 1000;

struct EmptyUpdate : Behaviour {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_EngineFrame1000EmptyUpdates(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        GameObject::Create("o").AddComponent<EmptyUpdate>();
    }
    engine.Tick(1.0f / 60.0f);  // Starts run here, not in the measured frames
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame1000EmptyUpdates);

struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
struct Derived : Base {
    void Update() override { benchmark::ClobberMemory(); }
};
// A second override (made once, outside the loop) keeps the compiler from turning the calls into
// direct ones, as it may when it sees a single override, so the floor is a real virtual dispatch.
struct Other : Base {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_Plain1000VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<Derived>());
    }
    std::unique_ptr<Base> other = std::make_unique<Other>();
    benchmark::DoNotOptimize(other.get());
    for (auto _ : state) {
        for (auto& o : objects) {
            o->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Plain1000VirtualCalls);

}  // namespace
}  // namespace canopy

BENCHMARK_MAIN();
