// 100,000 frames of settings writes (9 keys every frame), back to back unless a frame time is
// given: prints the 50th/99th/99.9th percentile and worst CommitFrame, the log's largest and
// final size, and how often the checkpoint worker ran and held commits back.
// Usage: store_long_run_bench [frames] [other work per frame, microseconds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "platform/engine/log.h"
#include "platform/store/cached_store.h"

namespace {

using Clock = std::chrono::steady_clock;

void SpinFor(std::chrono::microseconds work) {
  const auto end = Clock::now() + work;
  while (Clock::now() < end) {
  }
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

uintmax_t SizeOr0(const std::filesystem::path& file) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::chrono::microseconds work(argc > 2 ? std::atoi(argv[2]) : 0);
  zv::bench::BenchDir dir;
  zv::Log log;
  auto store = zv::Store::Open(dir.path(), log);
  if (store == nullptr) return 1;
  const auto* db = static_cast<zv::CachedStore&>(*store).db();
  const auto wal = std::filesystem::path(store->file_path().string() + "-wal");
  std::vector<std::string> keys;
  for (int k = 0; k < 9; ++k) keys.push_back("car.part" + std::to_string(k));

  std::vector<double> commit_us;
  commit_us.reserve(frames);
  uintmax_t largest_wal = 0;
  for (int frame = 0; frame < frames; ++frame) {
    SpinFor(work);
    for (const auto& key : keys) store->SetInt(key, frame);
    const auto start = Clock::now();
    store->CommitFrame();
    commit_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (frame % 64 == 0) largest_wal = std::max(largest_wal, SizeOr0(wal));
  }
  const uintmax_t final_wal = SizeOr0(wal);
  std::sort(commit_us.begin(), commit_us.end());
  std::printf("frames=%d other_work_us=%lld\n", frames, static_cast<long long>(work.count()));
  std::printf("commit_us p50=%.1f p99=%.1f p99.9=%.1f worst=%.1f\n", Percentile(commit_us, 0.5),
              Percentile(commit_us, 0.99), Percentile(commit_us, 0.999), commit_us.back());
  std::printf("wal_bytes largest=%ju final=%ju\n", largest_wal, final_wal);
  std::printf("checkpoints=%d held=%d\n", db->checkpointer()->completed(),
              db->checkpointer()->held());
  store->CommitDurable();
  std::printf("after CommitDurable wal_bytes=%ju value=%d\n", SizeOr0(wal),
              store->GetInt("car.part8"));
  return 0;
}
