// Loading both shipped config tables from their bytes (decode, parse, build the rows) against
// nlohmann parsing the same bytes alone, in the same run. The tables' cost over the bare parse is
// the ratio printed at the end; the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/DataGroup.h"
#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

namespace {

struct Table {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
};

// The tables are loaded once, on the first call, and stay in memory for the life of the process,
// so both benchmarks work on identical bytes.
const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = [] {
        std::vector<Table> t;
        for (const char* name : {"TargetData", "LevelData"}) {
            const std::string path = std::string("GameConfigData/") + name + ".json";
            auto bytes = canopy::Resources::LoadBytes(path);
            // A missing table ends the process, because a ratio taken over fewer tables would not
            // be comparable.
            if (!bytes) {
                std::fprintf(stderr, "shipped table %s.txt not found\n", path.c_str());
                std::abort();
            }
            // The lookup path has no ".txt" but the stored name does:
            // "GameConfigData/LevelData.json" is loaded and "GameConfigData/LevelData.json.txt" is
            // what LoadFromBytes later receives.
            t.push_back({path + ".txt", std::move(*bytes)});
        }
        return t;
    }();
    return tables;
}

void BM_NlohmannParseOnly(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Table& t : Tables()) {
            // The tree is built and destroyed inside the loop, so freeing it counts towards the
            // baseline too.
            auto root = nlohmann::ordered_json::parse(t.bytes.begin(), t.bytes.end());
            benchmark::DoNotOptimize(root);
            bytes += t.bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_LoadTablesFromBytes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Table& t : Tables()) {
            // A new group per table keeps rows from piling up across iterations; its construction
            // and destruction are timed.
            canopy::DataGroup group;
            group.LoadFromBytes(t.bytes, t.fileName);
            benchmark::DoNotOptimize(group.GetDataCount());
            bytes += t.bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// MinTime(0.5) adds "/min_time:0.500" to the reported name, and Finalize looks both benchmarks up
// by that full name, so change them together.
BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_LoadTablesFromBytes)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Prints the normal table, then the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Aggregate rows such as mean or median are skipped; if a benchmark is repeated, its
            // last run replaces the earlier ones.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto parse = times_.find("BM_NlohmannParseOnly/min_time:0.500");
        const auto load = times_.find("BM_LoadTablesFromBytes/min_time:0.500");
        // Filtering out either benchmark leaves its entry missing and no ratio is printed. With
        // 200 us for the parse and 300 us for the load it prints 1.50.
        if (parse != times_.end() && load != times_.end() && parse->second > 0) {
            std::printf("table load / bare parse = %.2f (goal <= 1.5)\n", load->second / parse->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    canopy::Debug::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
