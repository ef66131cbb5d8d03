#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/window/window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_run.h"
#endif

namespace zv::app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void PrintFrameBench(std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("bench_frames = %zu\nframe_ms_median = %.2f\nframe_ms_p95 = %.2f\n", ms.size(),
              median, p95);
  std::fflush(stdout);
}

// Real-time frames: each frame's time is the wall time since the last one (the engine clamps
// it to 0.1 s). With --bench-frames N, N frames are timed and their median and 95th
// percentile printed before quitting.
int RunWindowed(Engine& engine, const AppOptions& options) {
  Window* window = engine.service<Window>();
  if (!window || !window->ok()) {
    engine.log().Error("no window could be opened; running headless");
    engine.mutable_device().headless = true;
    return RunHeadless(engine, options);
  }
#ifdef __EMSCRIPTEN__
  web::RunInBrowser(engine);  // the browser calls the frames from here on
#endif
  std::vector<double> bench;
  bench.reserve(static_cast<size_t>(std::max(options.bench_frames, 0)));
  Clock::time_point last = Clock::now();
  while (!engine.quit_requested()) {
    if (QuitSignalled()) {
      engine.RequestQuit(0);
      break;
    }
    const Clock::time_point now = Clock::now();
    const double dt = Seconds(last, now);
    last = now;
    engine.Frame(dt);
    if (options.bench_frames > 0) {
      bench.push_back(Seconds(now, Clock::now()) * 1000.0);
      if (static_cast<int>(bench.size()) >= options.bench_frames) {
        PrintFrameBench(bench);
        engine.RequestQuit(0);
      }
    }
  }
  return QuitWithStatus(engine, options);
}

}  // namespace zv::app
