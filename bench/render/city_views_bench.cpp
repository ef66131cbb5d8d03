// Windowed frames of the solid city at 1280x720 from the start view and from the densest
// view downtown (down the tower street in the centre), at quality presets 1 and 3: the
// median frame time, and the draw calls and triangles of a frame. Needs a display: run it
// under `xvfb-run -s "-screen 0 1280x720x24"` with LIBGL_ALWAYS_SOFTWARE=1 and
// LP_NUM_THREADS=2 for the software-renderer figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

// Console lines that set each view up ("" leaves the start view as the game opens).
const char* const kViews[] = {"", "view 1203 21.8 860 4 0"};

void BM_CityView(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const char* view = kViews[state.range(1)];
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::DeviceInfo device;
  device.headless = false;
  device.screen_width = 1280;
  device.screen_height = 720;
  zv::Engine engine(log, *store, 7, device);
  zv::app::AppOptions options;
  options.bench_frames = 1;  // no vsync: frames as fast as the renderer goes
  zv::app::InstallServices(engine, options);
  auto* window = engine.service<zv::Window>();
  if (!window || !window->ok()) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  zv::scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow(zv::scenes::kCityScene);
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  engine.service<zv::Graphics>()->SetQualityLevel(quality);
  if (*view) engine.console().Execute(view);
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const zv::RenderStats& s = window->renderer()->stats();
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["instances"] = s.instances;
}
BENCHMARK(BM_CityView)
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->ArgNames({"preset", "downtown"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
