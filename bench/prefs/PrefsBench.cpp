// 1,000 preference writes against 1,000 writes of the same rows into a plain SQLite table, one
// transaction each, on the same kind of file as the store's (WAL, synchronous=NORMAL) in the same
// run. The store's cost over bare SQLite is the ratio printed at the end. The like-for-like baseline
// is BM_PlainSqliteSameShapeWrites: the store's table shape (key, kind, value; WITHOUT ROWID), its
// upsert and one autocommitted statement per write (goal: at most 1.2). The other two keep the
// older two-column table, with and without an explicit BEGIN / COMMIT. BM_PlayerPrefsBatchWrites
// makes the same writes inside one PlayerPrefs::Batch, against BM_PlainSqliteOneTransaction: the
// store's upsert, all 1,000 between one BEGIN and one COMMIT.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr int kWrites = 1000;

std::string& Folder() {
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "canopy-prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        return tmpl;
    }();
    return dir;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        k.reserve(kWrites);
        for (int i = 0; i < kWrites; ++i) k.push_back("key" + std::to_string(i));
        return k;
    }();
    return keys;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

void BM_PlayerPrefsWrites(benchmark::State& state) {
    canopy::PlayerPrefs::Open(Folder() + "/prefs.sqlite");
    if (!canopy::PlayerPrefs::IsPersistent()) {
        state.SkipWithError("the store did not open a file");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i)
            canopy::PlayerPrefs::SetInt(Keys()[static_cast<std::size_t>(i)], i + round);
        ++round;
    }
    canopy::PlayerPrefs::Close();
    state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_PlayerPrefsBatchWrites(benchmark::State& state) {
    canopy::PlayerPrefs::Open(Folder() + "/prefs-batch.sqlite");
    if (!canopy::PlayerPrefs::IsPersistent()) {
        state.SkipWithError("the store did not open a file");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const canopy::PlayerPrefs::Batch batch;
        for (int i = 0; i < kWrites; ++i)
            canopy::PlayerPrefs::SetInt(Keys()[static_cast<std::size_t>(i)], i + round);
        ++round;
    }
    canopy::PlayerPrefs::Close();
    state.SetItemsProcessed(state.iterations() * kWrites);
}

enum class Commits {
    PerRow,      // BEGIN / write / COMMIT per row
    Autocommit,  // the write alone, which SQLite commits as its own transaction
    OnePerRound  // BEGIN, the 1,000 writes, COMMIT
};

// `sameShape`: the store's table and upsert (the kind column bound as an integer), otherwise a
// two-column table written with INSERT OR REPLACE.
void PlainSqliteWrites(benchmark::State& state, Commits commits, bool sameShape) {
    const bool perRow = commits == Commits::PerRow;
    const bool perRound = commits == Commits::OnePerRound;
    sqlite3* db = nullptr;
    const std::string file = Folder() + (perRound    ? "/plain-round.sqlite"
                                         : sameShape ? "/plain-shape.sqlite"
                                                     : "/plain.sqlite");
    Check(sqlite3_open(file.c_str(), &db), db, "open");
    Check(
        sqlite3_exec(db,
                     sameShape ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                 "CREATE TABLE IF NOT EXISTS t (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                                 "NOT NULL, value) WITHOUT ROWID"
                               : "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                 "CREATE TABLE IF NOT EXISTS t (key TEXT PRIMARY KEY NOT NULL, value)",
                     nullptr, nullptr, nullptr),
        db, "setup");
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* commit = nullptr;
    Check(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), db, "prepare");
    Check(sqlite3_prepare_v2(db,
                             sameShape
                                 ? "INSERT INTO t(key, kind, value) VALUES(?1, 1, ?2) ON CONFLICT(key) DO "
                                   "UPDATE SET kind = excluded.kind, value = excluded.value"
                                 : "INSERT OR REPLACE INTO t(key, value) VALUES(?1, ?2)",
                             -1, &write, nullptr),
          db, "prepare");
    Check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), db, "prepare");
    int round = 0;
    for (auto _ : state) {
        if (perRound) {
            Check(sqlite3_step(begin), db, "begin");
            sqlite3_reset(begin);
        }
        for (int i = 0; i < kWrites; ++i) {
            const std::string& key = Keys()[static_cast<std::size_t>(i)];
            if (perRow) {
                Check(sqlite3_step(begin), db, "begin");
                sqlite3_reset(begin);
            }
            sqlite3_bind_text(write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(write, 2, i + round);
            Check(sqlite3_step(write), db, "write");
            sqlite3_reset(write);
            if (perRow) {
                Check(sqlite3_step(commit), db, "commit");
                sqlite3_reset(commit);
            }
        }
        if (perRound) {
            Check(sqlite3_step(commit), db, "commit");
            sqlite3_reset(commit);
        }
        ++round;
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(write);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_PlainSqliteWrites(benchmark::State& state) {
    PlainSqliteWrites(state, Commits::PerRow, false);
}
void BM_PlainSqliteAutocommitWrites(benchmark::State& state) {
    PlainSqliteWrites(state, Commits::Autocommit, false);
}
void BM_PlainSqliteSameShapeWrites(benchmark::State& state) {
    PlainSqliteWrites(state, Commits::Autocommit, true);
}
void BM_PlainSqliteOneTransaction(benchmark::State& state) {
    PlainSqliteWrites(state, Commits::OnePerRound, true);
}

BENCHMARK(BM_PlainSqliteWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainSqliteAutocommitWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainSqliteSameShapeWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlayerPrefsWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainSqliteOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlayerPrefsBatchWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    canopy::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* baseline :
         {"BM_PlainSqliteSameShapeWrites", "BM_PlainSqliteWrites", "BM_PlainSqliteAutocommitWrites"}) {
        if (const double ratio = reporter.Ratio("BM_PlayerPrefsWrites", baseline); ratio > 0) {
            std::printf("PlayerPrefs / %s, 1000 writes: %.3f\n", baseline, ratio);
        }
    }
    if (const double ratio = reporter.Ratio("BM_PlayerPrefsBatchWrites", "BM_PlainSqliteOneTransaction");
        ratio > 0) {
        std::printf("PlayerPrefs batch / BM_PlainSqliteOneTransaction, 1000 writes: %.3f\n", ratio);
    }
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
