// What the interface costs of a windowed frame while driving through the city: the same
// stretch of the benches' loop (bench/support/drive_route.h) is driven again and again,
// with the interface hidden, drawn straight from its geometry every frame (as before it
// was kept as a picture), and kept as a picture; the modes take turns, round after round,
// so a machine's load falls on all of them alike. Prints each mode's median and 95th
// percentile frame time and the interface's share of the frame for both ways of drawing it.
//
//   ui_frame_bench [--window WxH] [--frames N] [--rounds R] [--quality 1|2|3]
//
// Needs a display: run it under `xvfb-run -s "-screen 0 2400x1080x24"` with LP_NUM_THREADS=2.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/drive_route.h"
#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/ui/ui_renderer.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

enum Mode { kHidden, kStraight, kPicture, kModes };
const char* const kModeNames[kModes] = {"hidden", "straight", "picture"};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280, height = 720, frames = 240, rounds = 4, quality = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--window") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    if (a == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (a == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    if (a == "--quality") quality = std::clamp(std::atoi(argv[i + 1]), 1, 3);
  }
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::DeviceInfo device;
  device.headless = false;
  device.screen_width = width;
  device.screen_height = height;
  auto engine = std::make_unique<zv::Engine>(log, *store, 7, device);
  zv::app::AppOptions options;
  options.window_width = width;
  options.window_height = height;
  options.bench_frames = 1;  // no vsync
  zv::app::InstallServices(*engine, options);
  auto* window = engine->service<zv::Window>();
  if (!window || !window->ok()) {
    std::fprintf(stderr, "no window: run under xvfb-run\n");
    return 1;
  }
  zv::UiRenderer* ui = window->interface_renderer();
  zv::scenes::RegisterGameScenes(*engine);
  engine->LoadSceneNow(zv::scenes::kCityScene);
  constexpr double kDt = 1.0 / 60;
  for (int i = 0; i < 60; ++i) engine->Frame(kDt);
  engine->service<zv::Graphics>()->SetQualityLevel(quality);
  bench::DriveRoute route;
  if (!route.Board(*engine, kDt)) {
    std::fprintf(stderr, "the player could not get into the car\n");
    return 1;
  }
  std::vector<double> ms[kModes];
  std::vector<double> redrawn;
  for (int r = 0; r < rounds; ++r) {
    for (int m = 0; m < kModes; ++m) {
      ui->set_shown(m != kHidden);
      ui->set_keep_picture(m == kPicture);
      route.Restart(*engine, kDt);
      for (int f = 0; f < frames; ++f) {
        route.Steer(*engine);
        const auto t0 = std::chrono::steady_clock::now();
        engine->Frame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        ms[m].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (m == kPicture) redrawn.push_back(ui->redrawn_area());
      }
    }
  }
  std::printf("window = %dx%d\nquality = %d\nframes_per_mode = %zu\n", width, height, quality,
              ms[0].size());
  for (int m = 0; m < kModes; ++m) {
    std::printf("%s_frame_ms_median = %.2f\n%s_frame_ms_p95 = %.2f\n", kModeNames[m],
                Percentile(ms[m], 0.5), kModeNames[m], Percentile(ms[m], 0.95));
  }
  const double hidden = Percentile(ms[kHidden], 0.5);
  for (int m : {kStraight, kPicture}) {
    const double with = Percentile(ms[m], 0.5);
    std::printf("interface_share_%s = %.1f %%\n", kModeNames[m],
                with > 0 ? 100.0 * (with - hidden) / with : 0.0);
  }
  int redraws = 0;
  for (double a : redrawn) redraws += a > 0;
  std::printf("picture_frames_redrawn = %d of %zu\npicture_redrawn_px_median = %.0f\n", redraws,
              redrawn.size(), Percentile(redrawn, 0.5));
  return 0;
}
