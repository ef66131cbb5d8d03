// Windowed frames while driving down a busy avenue: the player's car drives the benches' loop
// (bench/support/drive_route.h; its first leg is avenue_central) with the spawner full of
// traffic cars and pedestrians, at a graphics preset, and each frame's wall time (update, 3D
// pass and interface) is taken. Prints the median, the 95th percentile and the spread of the
// frames, with the live traffic around the car. `--cars 0` is the same drive without traffic.
//
//   traffic_window_bench [--window WxH] [--quality 1|2|3] [--frames N] [--warmup SECONDS]
//                        [--cars N] [--people N]
//
// Needs a display: run it under `xvfb-run -s "-screen 0 1280x720x24"` with
// LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 for the software renderer's figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/drive_route.h"
#include "app/run_loops.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

struct Options {
  int width = 1280, height = 720;
  int quality = 1;
  int frames = 900;
  double warmup = 20;  // game seconds: the spawner fills and the cars spread along the lanes
  int cars = -1;       // -1: the city's own maxima
  int people = -1;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = next != nullptr;
    if (ok && a == "--window") {
      ok = std::sscanf(next, "%dx%d", &o.width, &o.height) == 2 && o.width > 0 && o.height > 0;
    } else if (ok && a == "--quality") {
      o.quality = std::atoi(next);
      ok = o.quality >= 1 && o.quality <= 3;
    } else if (ok && a == "--frames") {
      ok = (o.frames = std::atoi(next)) > 0;
    } else if (ok && a == "--warmup") {
      ok = (o.warmup = std::atof(next)) >= 0;
    } else if (ok && a == "--cars") {
      ok = (o.cars = std::atoi(next)) >= 0;
    } else if (ok && a == "--people") {
      ok = (o.people = std::atoi(next)) >= 0;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr,
                   "usage: traffic_window_bench [--window WxH] [--quality 1|2|3] [--frames N] "
                   "[--warmup SECONDS] [--cars N] [--people N]\n");
      return false;
    }
    ++i;
  }
  return true;
}

double At(const std::vector<double>& sorted, double q) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::DeviceInfo device;
  device.headless = false;
  device.screen_width = o.width;
  device.screen_height = o.height;
  auto engine = std::make_unique<zv::Engine>(log, *store, 7, device);
  zv::app::AppOptions options;
  options.window_width = o.width;
  options.window_height = o.height;
  options.bench_frames = 1;  // no vsync: frames as fast as the renderer goes
  zv::app::InstallServices(*engine, options);
  auto* window = engine->service<zv::Window>();
  if (!window || !window->ok()) {
    std::fprintf(stderr, "no window: run under xvfb-run\n");
    return 1;
  }
  zv::scenes::RegisterGameScenes(*engine);
  engine->LoadSceneNow(zv::scenes::kCityScene);
  // The maxima before the first frame, so that no car of the city's own maximum is out.
  zv::GameObject* spawner_object = engine->scene().Find("traffic_spawner");
  auto* spawner = spawner_object ? spawner_object->GetComponent<zv::TrafficSpawner>() : nullptr;
  if (!spawner) {
    std::fprintf(stderr, "the city has no traffic spawner\n");
    return 1;
  }
  if (o.cars >= 0) spawner->max_cars = o.cars;
  if (o.people >= 0) spawner->max_pedestrians = o.people;
  constexpr double kDt = 1.0 / 60;
  for (int i = 0; i < 60; ++i) engine->Frame(kDt);
  engine->service<zv::Graphics>()->SetQualityLevel(o.quality);
  bench::DriveRoute route;
  if (!route.Board(*engine, kDt)) {
    std::fprintf(stderr, "the player could not get into the car\n");
    return 1;
  }
  // The spawner fills while the car waits at the start of the avenue, then the timed drive
  // starts there.
  for (double t = 0; t < o.warmup; t += kDt) engine->Frame(kDt);
  route.Restart(*engine, kDt);

  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(o.frames));
  double moving = 0, near_cars = 0;
  zv::GameObject* car = engine->scene().Find("main_game_car");
  for (int f = 0; f < o.frames; ++f) {
    route.Steer(*engine);
    const Clock::time_point start = Clock::now();
    engine->Frame(kDt);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    int close = 0;
    for (const zv::TrafficDriver* d : spawner->drivers()) {
      const zv::Vec3 at = d->transform().position();
      close += glm::length(at - car->transform().position()) < 80 ? 1 : 0;
      moving += d->hold == static_cast<int>(zv::TrafficHold::kNone) ? 1 : 0;
    }
    near_cars += close;
  }
  std::sort(ms.begin(), ms.end());
  const double frames = static_cast<double>(o.frames);
  std::printf("window = %dx%d\nquality = %d\nframes = %d\n", o.width, o.height, o.quality,
              o.frames);
  std::printf("frame_ms_median = %.2f\nframe_ms_p10 = %.2f\nframe_ms_p90 = %.2f\n", At(ms, 0.5),
              At(ms, 0.1), At(ms, 0.9));
  std::printf("frame_ms_p95 = %.2f\nframe_ms_max = %.2f\n", At(ms, 0.95), ms.back());
  std::printf("traffic_cars = %d/%d\npedestrians = %d/%d\n", spawner->cars, spawner->max_cars,
              spawner->pedestrians, spawner->max_pedestrians);
  std::printf("cars_within_80m_mean = %.1f\ncars_moving_mean = %.1f\nroute_legs_driven = %d\n",
              near_cars / frames, moving / frames, route.legs_done());
  return 0;
}
