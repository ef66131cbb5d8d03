// One windowed frame of the city from the start point at 1280x720 (update, 3D pass and
// interface), at quality presets 1 and 3, and how many heap allocations a steady-state frame
// makes; the goal is none. Needs a display: run it under `xvfb-run -s "-screen 0 1280x720x24"`
// with LIBGL_ALWAYS_SOFTWARE=1 for the software-renderer figures. Prints preset 3 over preset 1.
#include <benchmark/benchmark.h>

#include "../support/counting_new.h"
#include "../support/ratio_main.h"
#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

struct WindowedCity {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  bool ok = false;
  explicit WindowedCity(int quality) {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    zv::DeviceInfo device;
    device.headless = false;
    device.screen_width = 1280;
    device.screen_height = 720;
    engine = std::make_unique<zv::Engine>(log, *store, 7, device);
    zv::app::AppOptions options;
    options.bench_frames = 1;  // no vsync: frames as fast as the renderer goes
    zv::app::InstallServices(*engine, options);
    auto* window = engine->service<zv::Window>();
    ok = window && window->ok();
    if (!ok) return;
    zv::scenes::RegisterGameScenes(*engine);
    engine->LoadSceneNow(zv::scenes::kCityScene);
    // Past start-up (which applies the stored quality), then a game minute in long frames:
    // the timer wheel's slots and the pickups' first spawns grow their buffers in that
    // minute, and what is measured here is the steady state after it.
    for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60);
    engine->service<zv::Graphics>()->SetQualityLevel(quality);
    for (int i = 0; i < 600; ++i) engine->Frame(0.1);
    for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60);
  }
};

void BM_CityFrameWindowed(benchmark::State& state) {
  WindowedCity city(static_cast<int>(state.range(0)));
  if (!city.ok) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  bench::TimeFramesCountingAllocations(state, [&city] { city.engine->Frame(1.0 / 60); });
}
BENCHMARK(BM_CityFrameWindowed)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(
      argc, argv,
      {{"preset3_vs_preset1_ratio", "BM_CityFrameWindowed/3", "BM_CityFrameWindowed/1"}});
}
