#pragma once
// The console reporter every benchmark program prints through: it prints the usual table and keeps
// each benchmark's time per iteration, in seconds, so main can print ratios after the run. A
// benchmark is named as it was registered with its arguments ("SceneFrame/1000", "Memcpy/small_packets"),
// without the run's options. With --benchmark_repetitions the median stands for the benchmark (also
// when only the aggregates are reported); without, its one run does. A run that failed keeps no time.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace canopy::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Which clock the kept times read: wall time, or the process's processor time (what stays
    // comparable on a shared machine for one thread's work).
    enum class Clock { Real, Cpu };

    explicit RatioReporter(Clock clock = Clock::Real) : clock_(clock) {}

    // Seconds per iteration by benchmark name.
    [[nodiscard]] const std::map<std::string, double>& seconds() const { return seconds_; }
    [[nodiscard]] bool Has(const std::string& name) const { return seconds_.count(name) != 0; }
    [[nodiscard]] double At(const std::string& name) const { return seconds_.at(name); }
    // a / b when both ran and b took time; 0 otherwise.
    [[nodiscard]] double Ratio(const std::string& a, const std::string& b) const {
        return Has(a) && Has(b) && At(b) > 0 ? At(a) / At(b) : 0;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) {
                continue;
            }
            const std::string name = NameOf(run);
            const double total = clock_ == Clock::Real ? run.real_accumulated_time : run.cpu_accumulated_time;
            const double perIteration = total / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[name] = perIteration;
                medians_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
                seconds_[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static std::string NameOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    Clock clock_;
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

}  // namespace canopy::bench
