// One frame that wrote 9 settings: the store (9 Sets + CommitFrame) beside raw SQLite doing
// the same 9 upserts in one transaction with a prepared statement and the same pragmas.
// Prints the ratio of the two at the end; the goal is within 1.2x.
//
// Frames here come back to back, thousands of times faster than a game runs. So that both
// sides write into a log of the same, realistic length, every kFramesPerLog frames the log is
// emptied with the clock stopped (CommitDurable for the store, a TRUNCATE checkpoint for raw
// SQLite). The store's background checkpoints still run inside the timed frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../support/ratio_main.h"
#include "bench_dir.h"
#include "platform/engine/log.h"
#include "platform/store/cached_store.h"
#include "platform/store/store.h"
#include "raw_sqlite.h"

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

void BM_RawSqliteFrame(benchmark::State& state) {
  bench::BenchDir dir;
  bench::RawSqlite raw;
  if (!raw.Open(dir.path() / "raw.db", 0)) return state.SkipWithError("cannot open raw db");
  const auto keys = Keys();
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    raw.Frame(keys, frame);
    if (frame % kFramesPerLog == 0) {
      state.PauseTiming();
      raw.TruncateLog();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RawSqliteFrame)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(
      argc, argv, {{"store_vs_raw_sqlite_frame_ratio", "BM_StoreFrame", "BM_RawSqliteFrame"}});
}
