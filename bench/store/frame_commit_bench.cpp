// One frame that wrote 9 settings: the store (9 Sets + CommitFrame) beside raw SQLite doing
// the same 9 upserts in one transaction with a prepared statement and the same pragmas.
// Prints the ratio of the two at the end; the goal is within 1.2x.
//
// Frames here come back to back, thousands of times faster than a game runs. So that both
// sides write into a log of the same, realistic length, every kFramesPerLog frames the log is
// emptied with the clock stopped (CommitDurable for the store, a TRUNCATE checkpoint for raw
// SQLite). The store's background checkpoints still run inside the timed frames.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "platform/engine/log.h"
#include "platform/store/cached_store.h"
#include "platform/store/settings_schema.h"
#include "platform/store/store.h"

namespace zv {
namespace {

constexpr int kKeys = 9;
constexpr int kFramesPerLog = 512;  // below the point where the worker holds commits back

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back("player.stat" + std::to_string(k));
  return keys;
}

void BM_StoreFrame(benchmark::State& state) {
  bench::BenchDir dir;
  Log log;
  auto store = Store::Open(dir.path(), log);
  if (store == nullptr) return state.SkipWithError("cannot open the store");
  const auto keys = Keys();
  const auto* checkpointer = static_cast<CachedStore&>(*store).db()->checkpointer();
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const auto& key : keys) store->SetInt(key, frame);
    store->CommitFrame();
    if (frame % kFramesPerLog == 0) {
      state.PauseTiming();
      store->CommitDurable();
      state.ResumeTiming();
    }
  }
  store->CommitDurable();
  state.counters["held_checkpoints"] = checkpointer->held();
  if (store->GetInt(keys.back()) != frame) state.SkipWithError("a frame was not kept");
}
BENCHMARK(BM_StoreFrame)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  ~RawDb() {
    for (auto* stmt : {begin, upsert, commit}) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
};

bool OpenRaw(const std::filesystem::path& file, RawDb& raw) {
  if (sqlite3_open((file).c_str(), &raw.db) != SQLITE_OK) return false;
  const std::string setup = std::string(
                                "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                "PRAGMA synchronous = NORMAL; ") +
                            kSettingsTableSql + ";";
  return sqlite3_exec(raw.db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(raw.db, "BEGIN IMMEDIATE", -1, &raw.begin, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(raw.db, "COMMIT", -1, &raw.commit, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(raw.db,
                            "INSERT INTO zv_settings(key, type, value) VALUES(?1, 0, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                            "value = excluded.value",
                            -1, &raw.upsert, nullptr) == SQLITE_OK;
}

void StepReset(sqlite3_stmt* stmt) {
  sqlite3_step(stmt);
  sqlite3_reset(stmt);
}

void BM_RawSqliteFrame(benchmark::State& state) {
  bench::BenchDir dir;
  RawDb raw;
  if (!OpenRaw(dir.path() / "raw.db", raw)) return state.SkipWithError("cannot open raw db");
  const auto keys = Keys();
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    StepReset(raw.begin);
    for (const auto& key : keys) {
      sqlite3_bind_text(raw.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(raw.upsert, 2, frame);
      StepReset(raw.upsert);
    }
    StepReset(raw.commit);
    if (frame % kFramesPerLog == 0) {
      state.PauseTiming();
      sqlite3_wal_checkpoint_v2(raw.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RawSqliteFrame)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// Remembers each benchmark's median time per frame so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zv::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double store = reporter.time("BM_StoreFrame/min_time:1.000/repeats:5_median");
  const double raw = reporter.time("BM_RawSqliteFrame/min_time:1.000/repeats:5_median");
  if (store > 0 && raw > 0) {
    std::printf("store / raw SQLite per frame (medians): %.3fx\n", store / raw);
  }
  benchmark::Shutdown();
  return 0;
}
