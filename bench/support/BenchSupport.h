#pragma once
// Shared by the render benchmarks: a main camera with sprite renderers in front of it, and a console
// reporter that keeps each benchmark's time per iteration so main can print ratios. With
// --benchmark_repetitions the median stands for the benchmark (also when only the aggregates are
// reported); without, its one run does.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy::bench {

inline Camera& AddMainCamera() {
    return GameObject::Create(Camera::kMainCameraName).AddComponent<Camera>();
}

inline SpriteRenderer& AddSprite(const std::shared_ptr<Sprite>& sprite, Vector3 position,
                                 const std::string& layer = "Default") {
    GameObject& go = GameObject::Create("s");
    go.transform().SetPosition(position);
    auto& renderer = go.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingLayerName(layer);
    return renderer;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Real seconds per iteration by benchmark name (without the aggregate's suffix).
    [[nodiscard]] const std::map<std::string, double>& seconds() const { return seconds_; }
    [[nodiscard]] bool Has(const std::string& name) const { return seconds_.count(name) != 0; }
    [[nodiscard]] double At(const std::string& name) const { return seconds_.at(name); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations <= 0) {
                continue;
            }
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[run.run_name.str()] = perIteration;
                medians_[run.run_name.str()] = true;
            } else if (run.run_type == Run::RT_Iteration && !medians_[run.run_name.str()]) {
                seconds_[run.run_name.str()] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

}  // namespace canopy::bench
