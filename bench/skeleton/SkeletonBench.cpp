// Updating 100 armatures of 30 bones each (animation sampled on every bone, poses composed) against
// composing the same 3,000 local transforms into parent chains in a plain loop. The "ratio" counter
// of BM_Ratio is armature time / plain time, measured in the same run; our goal is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/skeleton/Armature.h"

namespace {

using namespace canopy;

constexpr int kArmatures = 100;
constexpr int kBones = 30;
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<SkeletonData> MakeData() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "bench";
    auto arm = std::make_unique<ArmatureData>();
    arm->name = "bench";
    arm->owner = data.get();
    auto anim = std::make_unique<AnimationData>();
    anim->name = "move";
    anim->duration = 1.0f;
    anim->playTimes = 0;
    for (int i = 0; i < kBones; ++i) {
        BoneData b;
        b.name = "b" + std::to_string(i);
        // A tree: every bone hangs off one of the bones before it.
        b.parent = i == 0 ? -1 : (i - 1) / 2;
        b.setup = {0.1f * static_cast<float>(i % 5), 0.2f, 0.05f * static_cast<float>(i), 1, 1};
        arm->bones.push_back(b);
        BoneTimelines tl;
        tl.bone = i;
        for (int k = 0; k < 3; ++k) {
            TimelineKey key;
            key.time = 0.5f * static_cast<float>(k);
            key.values = {0.3f * static_cast<float>(k % 2), 0.1f, 0, 0};
            if (k == 0) {
                key.curve = TimelineCurve::Bezier(0.42f, 0, 0.58f, 1);
            }
            tl.rotate.AddKey(key);
            tl.translate.AddKey(key);
        }
        anim->bones.push_back(std::move(tl));
    }
    arm->animations.push_back(std::move(anim));
    data->armatures.push_back(std::move(arm));
    return data;
}

struct Armatures {
    std::shared_ptr<SkeletonData> data = MakeData();
    std::vector<std::unique_ptr<Armature>> list;
    Armatures() {
        for (int i = 0; i < kArmatures; ++i) {
            list.push_back(std::make_unique<Armature>(data, *data->armatures[0]));
            list.back()->animation().Play("move");
            list.back()->AdvanceTime(0.01f * static_cast<float>(i));  // spread the clocks
        }
    }
    void Update() {
        for (auto& a : list) {
            a->AdvanceTime(kFrame);
        }
    }
};

// The same work done by hand: local pose to matrix, times the parent's global, for 3,000 bones.
struct Plain {
    std::vector<BoneTransform> local;
    std::vector<int> parent;
    std::vector<Affine2D> global;
    float t = 0;
    Plain() {
        for (int a = 0; a < kArmatures; ++a) {
            for (int i = 0; i < kBones; ++i) {
                local.push_back(
                    {0.1f * static_cast<float>(i % 5), 0.2f, 0.05f * static_cast<float>(i), 1, 1});
                parent.push_back(i == 0 ? -1 : a * kBones + (i - 1) / 2);
            }
        }
        global.resize(local.size());
    }
    void Update() {
        t += kFrame;
        for (std::size_t i = 0; i < local.size(); ++i) {
            BoneTransform l = local[i];
            l.rotation += t;  // the pose changes every frame, as an animated one would
            const Affine2D m = l.ToMatrix();
            global[i] = parent[i] < 0 ? m : global[static_cast<std::size_t>(parent[i])] * m;
        }
    }
};

void BM_Armatures(benchmark::State& state) {
    Armatures a;
    for (auto _ : state) {
        a.Update();
        benchmark::DoNotOptimize(a.list.back()->bones().back().globalX());
    }
}
BENCHMARK(BM_Armatures);

void BM_PlainAffine(benchmark::State& state) {
    Plain p;
    for (auto _ : state) {
        p.Update();
        benchmark::DoNotOptimize(p.global.back().tx);
    }
}
BENCHMARK(BM_PlainAffine);

// Both in alternation, so the ratio comes from the same conditions.
void BM_Ratio(benchmark::State& state) {
    Armatures a;
    Plain p;
    using Clock = std::chrono::steady_clock;
    Clock::duration armatureTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.Update();
        const auto t1 = Clock::now();
        p.Update();
        const auto t2 = Clock::now();
        armatureTime += t1 - t0;
        plainTime += t2 - t1;
        benchmark::DoNotOptimize(a.list.back()->bones().back().globalX());
        benchmark::DoNotOptimize(p.global.back().tx);
    }
    state.counters["ratio"] = std::chrono::duration<double>(armatureTime).count() /
                              std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(BM_Ratio);

}  // namespace

BENCHMARK_MAIN();
