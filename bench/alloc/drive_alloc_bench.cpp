// Heap allocations of the game thread while driving through the city: the car drives the
// benches' loop (bench/support/drive_route.h) with coins collected and respawning and new
// streets coming into view, after a warm-up that covers the loop once. Prints each frame that
// allocated with its counts, how many frames allocated, and the totals, all frames and the
// steady ones (no pedestrian or car spawned or removed in them or just before); the goal is none.
// C++ new (the game's code) and the C allocator (Bullet, SQLite, ImGui, the GL driver) are
// counted apart, and so are those made inside the GL driver (Mesa's own, windowed: the game cannot
// pool them), with the frames that allocated outside it. With --where, prints the call stacks
// the steady frames' allocations outside the GL driver came from.
//
//   drive_alloc_bench [--window WxH] [--frames N] [--warmup SECONDS] [--where [TOP]]
//                     [--command "CONSOLE LINE"]...
//
// --command runs a console line once the city has loaded (before the warm-up), e.g.
// `--command "spawner 0 0"` to drive with no pedestrians or traffic spawned.
// Headless without --window. Windowed needs a display: run it under
// `xvfb-run -s "-screen 0 1280x720x24"` with LP_NUM_THREADS=2.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/drive_route.h"
#include "alloc_tracker.h"
#include "app/run_loops.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace {

struct Options {
  int width = 0, height = 0;  // 0: headless
  int frames = 900;
  double warmup = 150;  // game seconds: the loop once, and the first respawns
  int where = 0;
  std::vector<std::string> commands;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--window" && next && std::sscanf(next, "%dx%d", &o.width, &o.height) == 2) {
      ++i;
    } else if (a == "--frames" && next && (o.frames = std::atoi(next)) > 0) {
      ++i;
    } else if (a == "--warmup" && next && (o.warmup = std::atof(next)) >= 0) {
      ++i;
    } else if (a == "--command" && next) {
      o.commands.emplace_back(next);
      ++i;
    } else if (a == "--where") {
      o.where = next && std::atoi(next) > 0 ? std::atoi(argv[++i]) : 25;
    } else {
      std::fprintf(stderr,
                   "usage: drive_alloc_bench [--window WxH] [--frames N] [--warmup SECONDS] "
                   "[--where [TOP]] [--command \"CONSOLE LINE\"]...\n");
      return false;
    }
  }
  return o.width >= 0 && o.height >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  const bool windowed = o.width > 0 && o.height > 0;
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::DeviceInfo device;
  device.headless = !windowed;
  if (windowed) {
    device.screen_width = o.width;
    device.screen_height = o.height;
  }
  auto engine = std::make_unique<zv::Engine>(log, *store, 7, device);
  zv::app::AppOptions options;
  options.headless = !windowed;
  options.window_width = o.width;
  options.window_height = o.height;
  options.bench_frames = 1;  // no vsync: frames as fast as they go
  zv::app::InstallServices(*engine, options);
  if (windowed) {
    auto* window = engine->service<zv::Window>();
    if (!window || !window->ok()) {
      std::fprintf(stderr, "no window: run under xvfb-run\n");
      return 1;
    }
  }
  zv::scenes::RegisterGameScenes(*engine);
  engine->LoadSceneNow(zv::scenes::kCityScene);
  constexpr double kDt = 1.0 / 60;
  for (int i = 0; i < 60; ++i) engine->Frame(kDt);
  for (const std::string& line : o.commands) {
    engine->console().Execute(line);
    if (engine->console().failed()) {
      std::fprintf(stderr, "the command failed: %s\n", line.c_str());
      return 1;
    }
  }
  bench::DriveRoute route;
  if (!route.Board(*engine, kDt)) {
    std::fprintf(stderr, "the player could not get into the car\n");
    return 1;
  }
  for (double t = 0; t < o.warmup; t += kDt) {
    route.Steer(*engine);
    engine->Frame(kDt);
  }

  // Frames in which the traffic spawner made or removed a pedestrian or a car, and the few
  // after (a new copy starts, and its bodies are built, on the frames after it is made), are
  // told apart from the steady ones: building a copy of a template allocates.
  const zv::GameObject* spawner_object = engine->scene().Find("traffic_spawner");
  const auto* spawner =
      spawner_object ? spawner_object->GetComponent<zv::TrafficSpawner>() : nullptr;
  const auto census = [spawner] {
    return spawner ? std::array<int, 3>{spawner->spawned_total, spawner->pedestrians, spawner->cars}
                   : std::array<int, 3>{};
  };
  constexpr int kSettleFrames = 5;
  int since_change = kSettleFrames + 1;

  bench::alloc::CountThisThread();
  int allocating = 0, allocating_steady = 0, steady = 0;
  int allocating_outside = 0, allocating_steady_outside = 0;
  bench::alloc::Counts sum, sum_steady;
  for (int f = 0; f < o.frames; ++f) {
    route.Steer(*engine);
    const std::array<int, 3> was = census();
    const bool began_steady = since_change > kSettleFrames;
    // The call stacks are those of the steady frames.
    bench::alloc::SetRecording(o.where > 0 && began_steady);
    bench::alloc::MarkRecording();
    const bench::alloc::Counts before = bench::alloc::Now();
    engine->Frame(kDt);
    const bench::alloc::Counts after = bench::alloc::Now();
    bench::alloc::SetRecording(false);
    since_change = census() != was ? 0 : since_change + 1;
    const bool is_steady = began_steady && since_change > 0;
    if (!is_steady && !bench::alloc::TakeBackSinceMark()) {
      std::printf("(some of frame %d's stacks stay in the list below)\n", f);
    }
    steady += is_steady ? 1 : 0;
    const long news = after.news - before.news, mallocs = after.mallocs - before.mallocs;
    const long driver = after.driver - before.driver;
    if (news + mallocs == 0) continue;
    const bool outside = news + mallocs > driver;
    ++allocating;
    allocating_outside += outside ? 1 : 0;
    sum.news += news;
    sum.mallocs += mallocs;
    sum.driver += driver;
    if (is_steady) {
      ++allocating_steady;
      allocating_steady_outside += outside ? 1 : 0;
      sum_steady.news += news;
      sum_steady.mallocs += mallocs;
      sum_steady.driver += driver;
    }
    std::printf("frame %d: %ld new, %ld malloc, %ld of them in the GL driver%s\n", f, news, mallocs,
                driver, is_steady ? "" : " (a pedestrian or car came or went)");
  }
  std::printf("route_legs_driven = %d\n", route.legs_done());
  std::printf("mode = %s\n", windowed ? "windowed" : "headless");
  if (windowed) std::printf("window = %dx%d\n", o.width, o.height);
  std::printf(
      "frames = %d\nallocating_frames = %d\nallocations_new = %ld\nallocations_malloc = %ld\n"
      "allocations_in_gl_driver = %ld\nallocating_frames_outside_gl_driver = %d\n",
      o.frames, allocating, sum.news, sum.mallocs, sum.driver, allocating_outside);
  std::printf(
      "steady_frames = %d\nallocating_steady_frames = %d\nsteady_allocations_new = %ld\n"
      "steady_allocations_malloc = %ld\nsteady_allocations_in_gl_driver = %ld\n"
      "allocating_steady_frames_outside_gl_driver = %d\n",
      steady, allocating_steady, sum_steady.news, sum_steady.mallocs, sum_steady.driver,
      allocating_steady_outside);
  if (o.where > 0) {
    std::printf("where:\n");
    bench::alloc::PrintRecordedStacks(o.where, 14);
  }
  return 0;
}
