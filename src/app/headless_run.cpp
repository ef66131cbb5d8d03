#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <vector>

#include "app/run_loops.h"
#include "platform/engine/engine.h"

namespace zv::app {

namespace {
std::atomic<bool> g_quit_signal{false};
void OnQuitSignal(int) { g_quit_signal.store(true); }
}  // namespace

bool QuitSignalled() { return g_quit_signal.load(); }

void InstallQuitSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A launcher may start the game with these blocked; the game must still hear them.
  sigset_t quit_signals;
  sigemptyset(&quit_signals);
  sigaddset(&quit_signals, SIGINT);
  sigaddset(&quit_signals, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &quit_signals, nullptr);
}

bool Scripted(const AppOptions& options) {
  return !options.exec_files.empty() || !options.commands.empty();
}

int QuitWithStatus(Engine& engine, const AppOptions& options) {
  const bool saved = engine.Quit();
  if (!saved && Scripted(options) && engine.exit_status() == 0) return kNotSavedStatus;
  return engine.exit_status();
}

// With --bench-frames N, the wall time of N frames is measured and printed, then the run
// quits; a script's own end quits it sooner, with the figures of the frames it ran.
int RunHeadless(Engine& engine, const AppOptions& options) {
  const bool scripted = Scripted(options);
  std::vector<double> bench;
  bench.reserve(static_cast<size_t>(std::max(options.bench_frames, 0)));
  while (!engine.quit_requested()) {
    if (QuitSignalled()) {
      engine.RequestQuit(0);
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(options.dt);
    if (options.bench_frames > 0) {
      bench.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (static_cast<int>(bench.size()) >= options.bench_frames) {
        PrintFrameBench(bench);
        engine.RequestQuit(0);
      }
    }
    if (scripted && engine.console().idle()) engine.RequestQuit(engine.console().failed() ? 1 : 0);
  }
  // A script (or a signal) that ended the run first: the frames timed so far.
  if (options.bench_frames > 0 && !bench.empty() &&
      static_cast<int>(bench.size()) < options.bench_frames) {
    PrintFrameBench(bench);
  }
  return QuitWithStatus(engine, options);
}

}  // namespace zv::app
