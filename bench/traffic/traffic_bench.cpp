// Traffic's costs in the headless city with the spawner full of cars and pedestrians: the
// whole frame (logic, traffic decisions, navigation, physics; nothing is drawn headless) and
// its heap allocations (all frames, and the frames with no car or person spawned or removed
// in them or just before: building a copy of a template allocates), the fixed-step work of the
// components and the physics step apart, and one traffic car's decision (its driver's step, timed
// once more per frame for every car); the physics step with 30 traffic cars; and a thousand seeded
// runs of two cars at a small crossroads, counting touches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "../support/counting_new.h"
#include "app/run_loops.h"
#include "citylife/traffic_world.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "scenes/game_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Two marks around the physics step: one service before the physics world (its FixedStep
// runs first, once the components' fixed steps are done), one after it.
struct Marks {
  Clock::time_point fixed_start, physics_start, physics_end;
  double fixed_work = 0, physics = 0;
  long steps = 0;
};
struct MarkBefore : zv::EngineService {
  Marks* m;
  explicit MarkBefore(Marks* marks) : m(marks) {}
  void BeforeFixedStep(zv::Engine&) override { m->fixed_start = Clock::now(); }
  void FixedStep(zv::Engine&) override { m->physics_start = Clock::now(); }
};
struct MarkAfter : zv::EngineService {
  Marks* m;
  explicit MarkAfter(Marks* marks) : m(marks) {}
  void FixedStep(zv::Engine&) override {
    m->physics_end = Clock::now();
    m->fixed_work += std::chrono::duration<double>(m->physics_start - m->fixed_start).count();
    m->physics += std::chrono::duration<double>(m->physics_end - m->physics_start).count();
    ++m->steps;
  }
};

struct City {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  Marks marks;
  zv::TrafficSpawner* spawner = nullptr;
  explicit City(int cars) {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    engine = std::make_unique<zv::Engine>(log, *store, 7);
    engine->AddService<MarkBefore>(&marks);
    zv::app::AppOptions options;
    options.headless = true;
    zv::app::InstallServices(*engine, options);
    engine->AddService<MarkAfter>(&marks);
    zv::scenes::RegisterGameScenes(*engine);
    engine->LoadSceneNow(zv::scenes::kCityScene);
    spawner = engine->scene().Find("traffic_spawner")->GetComponent<zv::TrafficSpawner>();
    spawner->max_cars = cars;
    // Past start-up: the spawner full, the cars spread over their lanes, the lists grown.
    for (int i = 0; i < 60 * 60; ++i) engine->Frame(1.0 / 60);
    marks = {};
  }
  // Every driver's decision once more, as the fixed step makes it; seconds taken.
  double Decide() {
    zv::GameTime& t = engine->mutable_time();
    t.in_fixed_step = true;
    const auto start = Clock::now();
    for (zv::TrafficDriver* d : spawner->drivers()) d->FixedUpdate();
    const auto end = Clock::now();
    t.in_fixed_step = false;
    return std::chrono::duration<double>(end - start).count();
  }
};

void Report(benchmark::State& state, City& city, long frames, double decide, long decisions) {
  const double steps = static_cast<double>(std::max(city.marks.steps, 1L));
  state.counters["cars"] = city.spawner->cars;
  state.counters["pedestrians"] = city.spawner->pedestrians;
  state.counters["fixed_work_us_per_step"] = city.marks.fixed_work / steps * 1e6;
  state.counters["physics_us_per_step"] = city.marks.physics / steps * 1e6;
  state.counters["steps_per_frame"] = steps / static_cast<double>(std::max(frames, 1L));
  if (decisions > 0) {
    state.counters["decision_us_per_car"] = decide / static_cast<double>(decisions) * 1e6;
  }
}

constexpr long kSettleFrames = 5;

void BM_TrafficCityFrame(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  long frames = 0, decisions = 0, allocations = 0;
  const int spawned_before = city.spawner->spawned_total;
  double decide = 0;
  // Frames with no car or person come or gone in them or in the few before (a new copy starts,
  // and its bodies are built, on the frames after it is made).
  long quiet_frames = 0, quiet_allocations = 0;
  long since_change = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    const int spawned = city.spawner->spawned_total;
    const size_t cars = city.spawner->drivers().size();
    const int people = city.spawner->pedestrians;
    city.engine->Frame(1.0 / 60);
    const long made = bench::Allocations() - before;
    allocations += made;
    ++frames;
    const bool changed = spawned != city.spawner->spawned_total ||
                         cars != city.spawner->drivers().size() ||
                         people != city.spawner->pedestrians;
    since_change = changed ? 0 : since_change + 1;
    if (since_change > kSettleFrames) {
      ++quiet_frames;
      quiet_allocations += made;
    }
    state.PauseTiming();
    decide += city.Decide();
    decisions += static_cast<long>(city.spawner->drivers().size());
    state.ResumeTiming();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1L));
  state.counters["allocations_per_frame_none_came_or_went"] =
      static_cast<double>(quiet_allocations) / static_cast<double>(std::max(quiet_frames, 1L));
  state.counters["spawns_per_1000_frames"] = 1000.0 *
                                             (city.spawner->spawned_total - spawned_before) /
                                             static_cast<double>(std::max(frames, 1L));
  Report(state, city, frames, decide, decisions);
}
BENCHMARK(BM_TrafficCityFrame)->Arg(0)->Arg(24)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_CrossroadsSeededRuns(benchmark::State& state) {
  long runs = 0, touches = 0, through = 0;
  for (auto _ : state) {
    for (uint64_t seed = 1; seed <= 500; ++seed) {
      for (bool lights : {false, true}) {
        const auto r = zv::game::testing::CrossingRun(seed, lights);
        ++runs;
        touches += r.touches;
        through += r.both_through ? 1 : 0;
      }
    }
  }
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["touches"] = static_cast<double>(touches);
  state.counters["both_through"] = static_cast<double>(through);
}
BENCHMARK(BM_CrossroadsSeededRuns)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
