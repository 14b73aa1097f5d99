// Preference store costs: one durable write (budget 2 ms), a read, opening the store, and the
// SQLite journal modes the store could use, for comparison. Set PF_BENCH_DIR to measure on a
// particular disk (the default is the system temporary folder, which must not be a tmpfs).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for one benchmark run. Declare it before the store or connection that
// uses it: locals are destroyed in reverse order, so the database is closed before its folder is
// removed.
class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("PF_BENCH_DIR");
        // An unset or empty PF_BENCH_DIR falls back to the system folder. mkdtemp writes the
        // unique name over the six X characters in place, so the path has to be a modifiable
        // string.
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "pf-bench-XXXXXX";
        // On failure dir stays empty, which is what Ok() reports and what keeps the destructor
        // from removing anything.
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path File() const { return dir / "prefs.sqlite"; }
    bool Ok() const { return !dir.empty(); }

private:
    fs::path dir;
};

void BM_PrefsSetInt(benchmark::State& state) {
    BenchDir dir;
    engine::SqlitePrefsStore store(dir.File());
    if (!dir.Ok() || !store.IsPersistent()) {
        state.SkipWithError("no store");
        return;
    }
    // The worst single write matters too: WAL checkpoints (every 1000 pages) add a database fsync.
    int32_t gold = 0;
    double worst = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The value grows with each pass, so no write repeats what is already stored.
        if (!store.SetInt("GoldCount", ++gold)) state.SkipWithError("write failed");
        // Measured in microseconds, to match the worst_us counter.
        worst = std::max(
            worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["worst_us"] = worst;
}
// Real time, because waiting for the disk uses hardly any CPU time. The three-second minimum gives
// rare slow writes a chance to show up in the worst case.
BENCHMARK(BM_PrefsSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_PrefsSetStarsList(benchmark::State& state) {
    BenchDir dir;
    engine::SqlitePrefsStore store(dir.File());
    std::string stars = "3";
    // Thirty entries joined by commas: 1 + 29 x 2 = 59 characters.
    for (int i = 1; i < 30; ++i) stars += ",2";
    for (auto _ : state) {
        // Flips the first entry between 3 and 2, so each write changes the value while its length
        // stays the same.
        stars[0] = stars[0] == '3' ? '2' : '3';
        if (!store.SetString("StarsList", stars)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PrefsSetStarsList)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchDir dir;
    engine::SqlitePrefsStore store(dir.File());
    // Written once before the loop, so the reads find an existing key.
    store.SetInt("GoldCount", 1500);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("GoldCount"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

// Opening an existing store with the game's twelve keys, as start-up does.
void BM_PrefsOpen(benchmark::State& state) {
    BenchDir dir;
    {
        // The inner scope closes this store before timing begins, so each timed open meets a
        // finished file.
        engine::SqlitePrefsStore store(dir.File());
        // Ten integer keys; the two lists below make twelve.
        const char* ints[] = {"NowLevel",   "UnlockedLevel", "StarRewardProgress", "StarRewardSkinIndex",
                              "UnlockGold", "GoldCount",     "NowKeyCount",        "NowBgIndex",
                              "isSound",    "isVibrate"};
        for (const char* k : ints) store.SetInt(k, 1);
        store.SetString("StarsList", "3,2,1,0");
        store.SetString("SkinsList", "2,0,0,0,0,0");
    }
    for (auto _ : state) {
        // The store lives for one pass, so opening, one read and closing are all timed.
        engine::SqlitePrefsStore store(dir.File());
        benchmark::DoNotOptimize(store.GetInt("GoldCount"));
    }
}
BENCHMARK(BM_PrefsOpen)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same durable write through a raw connection in each journal mode (synchronous=FULL).
void BM_SqliteJournalWrite(benchmark::State& state, const char* mode) {
    BenchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.File().c_str(), &db);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + mode).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* s = nullptr;
    // Prepared once, so parsing is not timed. The first pass inserts the row and later ones update
    // it, so the table stays at one row.
    sqlite3_prepare_v2(
        db, "INSERT INTO prefs VALUES('GoldCount', ?1) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        -1, &s, nullptr);
    int v = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, ++v);
        // There is no explicit transaction, so each step commits by itself and bears the full cost
        // of a durable write.
        if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("write failed");
        // A statement that has been stepped must be reset before a new value can be bound to it.
        sqlite3_reset(s);
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK_CAPTURE(BM_SqliteJournalWrite, wal, "WAL")->UseRealTime()->Unit(benchmark::kMicrosecond);
// The second argument is only turned into text for the run's name, which is why a keyword can
// stand here.
BENCHMARK_CAPTURE(BM_SqliteJournalWrite, delete, "DELETE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SqliteJournalWrite, truncate, "TRUNCATE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SqliteJournalWrite, persist, "PERSIST")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
