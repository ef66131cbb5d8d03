// Frames of settings writes (9 keys every frame) over a long run, the store beside plain SQLite
// doing the same transaction with its own automatic checkpoints (run inside the commit that
// passes them). Two runs each: frames back to back, and frames paced at 60 a second as the
// game makes them.
//
// Only commits that wrote count in the percentiles: while the checkpoint worker holds the log,
// CommitFrame returns at once and its writes ride with the next frame, so those returns are
// counted apart (with their own worst) instead of diluting the figures.
//
// Prints per run: committed and held-back frames, the 50th/99th/99.9th percentile and worst
// committing call, the log's largest and final size, the checkpoints; then the store's
// ratios against plain SQLite and the paced worst commit against its 2 ms goal, by the wall
// clock and by the thread's own time with no commit waiting.
// Usage: store_long_run_bench [frames back to back] [paced frames] [other work per frame, us]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench_dir.h"
#include "platform/engine/log.h"
#include "platform/store/cached_store.h"
#include "raw_sqlite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr double kPacedWorstGoalUs = 2000;

struct Options {
  int frames = 100000;
  int paced_frames = 3600;
  std::chrono::microseconds work{0};
};

struct Figures {
  std::vector<double> commit_us;  // committing calls only, sorted at the end
  double worst_cpu_us = 0;        // the game thread's own time in the slowest committing call
  double worst_call_cpu_us = 0;   // the most CPU any committing call used
  int worst_frame = 0;
  // Committing calls over 2 ms that waited (a voluntary switch: blocked on a lock or the
  // disk) and those only taken off the processor (involuntary switches: a busy machine).
  int slow_blocked = 0;
  int slow_preempted = 0;
  int worst_cpu_frame = 0;
  int held_back = 0;
  double held_back_worst_us = 0;
  uintmax_t largest_log = 0;
  uintmax_t final_log = 0;
  int checkpoints = 0;
  int held_checkpoints = 0;

  double Percentile(double p) const {
    if (commit_us.empty()) return 0.0;
    return commit_us[static_cast<size_t>(p * static_cast<double>(commit_us.size() - 1))];
  }
  double worst() const { return commit_us.empty() ? 0.0 : commit_us.back(); }
};

struct Switches {
  long voluntary = 0, involuntary = 0;
};

Switches ThreadSwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return {u.ru_nvcsw, u.ru_nivcsw};
}

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void SpinFor(std::chrono::microseconds work) {
  const auto end = Clock::now() + work;
  while (Clock::now() < end) {
  }
}

uintmax_t SizeOr0(const std::filesystem::path& file) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < 9; ++k) keys.push_back("car.part" + std::to_string(k));
  return keys;
}

// Runs `frames` frames, paced or back to back; `commit(frame)` writes one frame and returns
// whether it committed.
template <class Commit>
void RunFrames(int frames, bool paced, const Options& options, const std::filesystem::path& log,
               Figures& out, Commit commit) {
  out.commit_us.reserve(static_cast<size_t>(frames));
  const auto begin = Clock::now();
  double worst = 0;
  for (int frame = 0; frame < frames; ++frame) {
    SpinFor(options.work);
    const Switches switches = ThreadSwitches();
    const double cpu_start = ThreadCpuUs();
    const auto start = Clock::now();
    const bool committed = commit(frame);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const double cpu_us = ThreadCpuUs() - cpu_start;
    if (committed && us >= kPacedWorstGoalUs) {
      const Switches after = ThreadSwitches();
      if (after.voluntary != switches.voluntary)
        ++out.slow_blocked;
      else if (after.involuntary != switches.involuntary)
        ++out.slow_preempted;
    }
    if (committed) {
      if (out.commit_us.empty() || us > worst) {
        worst = us;
        out.worst_cpu_us = cpu_us;
        out.worst_frame = frame;
      }
      if (cpu_us > out.worst_call_cpu_us) {
        out.worst_call_cpu_us = cpu_us;
        out.worst_cpu_frame = frame;
      }
      out.commit_us.push_back(us);
    } else {
      ++out.held_back;
      out.held_back_worst_us = std::max(out.held_back_worst_us, us);
    }
    if (frame % 64 == 0) out.largest_log = std::max(out.largest_log, SizeOr0(log));
    if (paced) std::this_thread::sleep_until(begin + kFramePeriod * (frame + 1));
  }
  out.final_log = SizeOr0(log);
  std::sort(out.commit_us.begin(), out.commit_us.end());
}

bool RunStore(int frames, bool paced, const Options& options, Figures& out) {
  zv::bench::BenchDir dir;
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::Open(dir.path(), log);
  if (store == nullptr) return false;
  const auto* db = static_cast<zv::CachedStore&>(*store).db();
  const auto keys = Keys();
  RunFrames(frames, paced, options, store->file_path().string() + "-wal", out, [&](int frame) {
    for (const auto& key : keys) store->SetInt(key, frame);
    return store->CommitFrame();
  });
  out.checkpoints = db->checkpointer()->completed();
  out.held_checkpoints = db->checkpointer()->held();
  store->CommitDurable();
  if (store->GetInt(keys.back()) != frames - 1) {
    std::printf("store lost the last frame's writes\n");
    return false;
  }
  return true;
}

bool RunRaw(int frames, bool paced, const Options& options, Figures& out) {
  zv::bench::BenchDir dir;
  zv::bench::RawSqlite raw;
  const auto file = dir.path() / "raw.db";
  if (!raw.Open(file, 1000)) return false;
  const auto keys = Keys();
  RunFrames(frames, paced, options, file.string() + "-wal", out, [&](int frame) {
    raw.Frame(keys, frame);
    return true;
  });
  return true;
}

void Print(const char* name, const Figures& f) {
  std::printf("%s: committed=%zu held_back=%d (worst return %.1f us)\n", name, f.commit_us.size(),
              f.held_back, f.held_back_worst_us);
  std::printf("%s: commit_us p50=%.1f p99=%.1f p99.9=%.1f worst=%.1f\n", name, f.Percentile(0.5),
              f.Percentile(0.99), f.Percentile(0.999), f.worst());
  const auto over_goal = std::count_if(f.commit_us.begin(), f.commit_us.end(),
                                       [](double us) { return us >= kPacedWorstGoalUs; });
  // Wall time far above the thread's own CPU time is time the thread was not running.
  std::printf(
      "%s: commits over 2 ms=%td; worst commit (frame %d) own cpu_us=%.1f; most cpu_us "
      "of any commit=%.1f (frame %d)\n",
      name, over_goal, f.worst_frame, f.worst_cpu_us, f.worst_call_cpu_us, f.worst_cpu_frame);
  std::printf("%s: of those, waited on a lock or the disk=%d, only preempted=%d\n", name,
              f.slow_blocked, f.slow_preempted);
  std::printf("%s: log_bytes largest=%ju final=%ju checkpoints=%d held=%d\n", name, f.largest_log,
              f.final_log, f.checkpoints, f.held_checkpoints);
}

void PrintRatio(const char* label, double store, double raw) {
  std::printf("%s = %.2f (%.1f us / %.1f us)\n", label, raw > 0 ? store / raw : 0.0, store, raw);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc > 1) options.frames = std::max(1, std::atoi(argv[1]));
  if (argc > 2) options.paced_frames = std::max(1, std::atoi(argv[2]));
  if (argc > 3) options.work = std::chrono::microseconds(std::max(0, std::atoi(argv[3])));
  std::printf("frames=%d paced_frames=%d (60 a second) other_work_us=%lld\n", options.frames,
              options.paced_frames, static_cast<long long>(options.work.count()));

  Figures store, raw, store_paced, raw_paced;
  if (!RunStore(options.frames, false, options, store) ||
      !RunRaw(options.frames, false, options, raw) ||
      !RunStore(options.paced_frames, true, options, store_paced) ||
      !RunRaw(options.paced_frames, true, options, raw_paced)) {
    std::printf("cannot open a settings file in the temporary directory\n");
    return 1;
  }
  Print("store back_to_back", store);
  Print("raw_sqlite back_to_back", raw);
  Print("store paced", store_paced);
  Print("raw_sqlite paced", raw_paced);
  PrintRatio("store_vs_raw_p99_ratio", store.Percentile(0.99), raw.Percentile(0.99));
  PrintRatio("store_vs_raw_worst_ratio", store.worst(), raw.worst());
  PrintRatio("store_vs_raw_paced_p99_ratio", store_paced.Percentile(0.99),
             raw_paced.Percentile(0.99));
  PrintRatio("store_vs_raw_paced_worst_ratio", store_paced.worst(), raw_paced.worst());
  std::printf("paced_worst_commit_ms = %.3f (goal: under %.0f ms) %s\n", store_paced.worst() / 1000,
              kPacedWorstGoalUs / 1000, store_paced.worst() < kPacedWorstGoalUs ? "met" : "MISSED");
  // On a shared machine the wall clock also counts time the thread was taken off the
  // processor; a commit that waited (a lock, the disk) is counted apart above.
  std::printf(
      "paced_most_commit_cpu_ms = %.3f, waited over %.0f ms: %d; by the game thread's own "
      "time and waits: %s\n",
      store_paced.worst_call_cpu_us / 1000, kPacedWorstGoalUs / 1000, store_paced.slow_blocked,
      store_paced.worst_call_cpu_us < kPacedWorstGoalUs && store_paced.slow_blocked == 0
          ? "met"
          : "MISSED");
  return 0;
}
