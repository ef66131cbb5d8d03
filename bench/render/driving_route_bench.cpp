// Windowed frames while driving a fixed route through the city: the benches' loop around the
// old town (bench/support/drive_route.h), with coins put down on the road ahead of the car
// as it goes (spawned by spawn points placed during the run, so spawning happens while
// measuring) and collected by driving through them. For each
// quality preset at the window's size it prints the median and 95th percentile frame time,
// the coins collected and how the figures stand against the goals (median against its
// goal, 95th percentile against twice the median). Needs a display: run it under
// `xvfb-run -s "-screen 0 2400x1080x24"` with LIBGL_ALWAYS_SOFTWARE=1 and LP_NUM_THREADS=2.
//
//   driving_route_bench [WIDTHxHEIGHT ...] [--presets 1,2,3] [--frames N]
// Without sizes it runs 1280x720 and 2400x1080. To compare two builds of the game on the same
// loop, bench/render/driving_frames.sh runs driving_route.cfg on each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/drive_route.h"
#include "app/run_loops.h"
#include "pickups/money_spawn_point.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

constexpr double kFrameDt = 1.0 / 30;  // game time per frame: a slow device's pace
constexpr float kCoinAhead = 30.0f;    // metres ahead of the car a coin is put down
constexpr int kCoinEvery = 20;         // frames between coins

struct Size {
  int w, h;
};

struct Figures {
  double median = 0, p95 = 0;
  int spawned = 0;  // coins put down while measuring
  int coins = 0;    // of those, collected
  int draw_calls = 0;
  int64_t triangles = 0;
};

// The frame-time goal of a preset at a size (0: none set).
double GoalMs(int preset, Size s) {
  if (s.w == 1280 && s.h == 720) return preset == 1 ? 12.0 : preset == 3 ? 33.0 : 0.0;
  if (s.w == 2400 && s.h == 1080) return preset == 1 ? 25.0 : 0.0;
  return 0.0;
}

Figures DriveRoute(Size size, int preset, int frames) {
  Figures f;
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::DeviceInfo device;
  device.headless = false;
  device.screen_width = size.w;
  device.screen_height = size.h;
  zv::Engine engine(log, *store, 7, device);
  zv::app::AppOptions options;
  options.bench_frames = 1;  // no vsync: frames as fast as the renderer goes
  options.window_width = size.w;
  options.window_height = size.h;
  zv::app::InstallServices(engine, options);
  auto* window = engine.service<zv::Window>();
  if (!window || !window->ok()) {
    std::fprintf(stderr, "no window: run under xvfb-run\n");
    std::exit(1);
  }
  zv::scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow(zv::scenes::kCityScene);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  engine.service<zv::Graphics>()->SetQualityLevel(preset);
  bench::DriveRoute route;
  if (!route.Board(engine, kFrameDt)) {
    std::fprintf(stderr, "could not get into the car\n");
    std::exit(1);
  }
  zv::Scene& scene = engine.scene();
  zv::GameObject* car = scene.Find("main_game_car");
  zv::PrefabRef coin;
  for (zv::GameObject* o : scene.objects()) {
    if (auto* p = o->GetComponent<zv::game::MoneySpawnPoint>()) {
      coin = p->money_pref;
      break;
    }
  }
  std::vector<zv::game::MoneySpawnPoint*> points;
  auto frame = [&](int i) {
    if (i % kCoinEvery == 0) {
      const zv::Vec3 at = car->transform().position() + car->transform().forward() * kCoinAhead;
      zv::GameObject* o = scene.CreateObject("bench_coin_point");
      o->transform().set_position({at.x, 20.9f, at.z});
      auto* p = o->AddComponent<zv::game::MoneySpawnPoint>();
      p->money_pref = coin;
      points.push_back(p);
    }
    route.Steer(engine);
  };
  // Five seconds to get going (first spawns, uploads of what comes into view), then measure.
  for (int i = 0; i < 150; ++i) {
    frame(i);
    engine.Frame(kFrameDt);
  }
  const size_t points_before = points.size();
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    frame(i);
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(kFrameDt);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // The coins put down while measuring that are gone: the car drove through them.
  for (size_t i = points_before; i < points.size(); ++i) {
    ++f.spawned;
    if (!points[i]->this_money) ++f.coins;
  }
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  const zv::RenderStats& s = window->renderer()->stats();
  f.draw_calls = s.draw_calls;
  f.triangles = s.triangles;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Size> sizes;
  std::vector<int> presets = {1, 2, 3};
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(20, std::atoi(argv[++i]));
    } else if (a == "--presets" && i + 1 < argc) {
      presets.clear();
      for (char c : std::string(argv[++i])) {
        if (c >= '1' && c <= '3') presets.push_back(c - '0');
      }
    } else {
      Size s{};
      if (std::sscanf(a.c_str(), "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0) {
        sizes.push_back(s);
      } else {
        std::fprintf(stderr, "usage: %s [WxH ...] [--presets 1,2,3] [--frames N]\n", argv[0]);
        return 2;
      }
    }
  }
  if (sizes.empty()) sizes = {{1280, 720}, {2400, 1080}};
  for (Size s : sizes) {
    for (int p : presets) {
      const Figures f = DriveRoute(s, p, frames);
      const double goal = GoalMs(p, s);
      std::printf(
          "driving %dx%d preset %d: frames = %d median_ms = %.2f p95_ms = %.2f "
          "p95_over_median = %.2f coins_spawned = %d coins_collected = %d draw_calls = %d "
          "triangles = %lld",
          s.w, s.h, p, frames, f.median, f.p95, f.median > 0 ? f.p95 / f.median : 0.0, f.spawned,
          f.coins, f.draw_calls, static_cast<long long>(f.triangles));
      if (goal > 0) std::printf(" median_over_goal = %.2f (goal %.1f ms)", f.median / goal, goal);
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return 0;
}
