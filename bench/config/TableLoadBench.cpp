// Loading both shipped config tables from their bytes (decode, parse, build the rows) against
// nlohmann parsing the same bytes alone, in the same run. The tables' cost over the bare parse is
// the ratio printed at the end; the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchReporter.h"
#include "config/DataGroup.h"
#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

namespace {

struct Table {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
};

// The files are read once, on the first call, and the static keeps them, so later passes of both
// benchmarks walk the same bytes in memory without touching the resources again.
const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = [] {
        std::vector<Table> t;
        for (const char* name : {"TargetData", "LevelData"}) {
            // LoadBytes gets the path without ".txt", while the stored name has it:
            // "GameConfigData/TargetData.json" is loaded and "GameConfigData/TargetData.json.txt"
            // is kept.
            const std::string path = std::string("GameConfigData/") + name + ".json";
            auto bytes = canopy::Resources::LoadBytes(path);
            // Going on without a table would shrink the work on both sides and leave a ratio for a
            // single table.
            if (!bytes) {
                std::fprintf(stderr, "shipped table %s.txt not found\n", path.c_str());
                std::abort();
            }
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
            auto root = nlohmann::ordered_json::parse(t.bytes.begin(), t.bytes.end());
            benchmark::DoNotOptimize(root);
            // Summed over all iterations, since SetBytesProcessed takes the total of the run.
            bytes += t.bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_LoadTablesFromBytes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Table& t : Tables()) {
            // A new group for each table starts every load from empty; its destruction is timed
            // too, as is that of the parsed root in the baseline.
            canopy::DataGroup group;
            group.LoadFromBytes(t.bytes, t.fileName);
            benchmark::DoNotOptimize(group.GetDataCount());
            bytes += t.bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_LoadTablesFromBytes)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    canopy::Debug::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    canopy::bench::RatioReporter reporter(canopy::bench::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both names must match the functions registered above. For example, 30 us against 20 us
    // prints 1.50, just within the goal.
    if (const double ratio = reporter.Ratio("BM_LoadTablesFromBytes", "BM_NlohmannParseOnly"); ratio > 0) {
        std::printf("table load / bare parse = %.2f (goal <= 1.5)\n", ratio);
    }
    benchmark::Shutdown();
    return 0;
}
