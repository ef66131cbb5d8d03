// How a headless frame of the game's city grows with what the city holds: ray-cast cars
// driving (0/10/30/60, the player's kind), walking capsules (0/100/300) and coin spawn points
// (the city's own 743, topped up to 3,000 and 6,000 beside the existing ones). Each cell
// builds the city afresh, plays it at 60 frames a second for a while and times every frame
// (every component, routine and physics step) from 5 s on, past the load.
//
// The play runs long enough for the first wave of respawns (coins that rolled themselves
// away at the start come back 120 s later), so the spawn frames, the frames in which a spawn
// point brought its coin back, are timed too; their worst is held against the 2 ms goal at
// 6,000 points. The loading frame, when every point spawns its first coin, is shown apart.
//
// Prints a table (each cell's median also as a ratio to the plain city's; worst frames by the
// wall clock and by the game thread's own CPU time, which a busy machine disturbs less),
// then the goal lines (by the thread's own time, and by the wall clock). Usage: city_scaling_bench
// [seconds of play per cell, default 150] [all | CARS WALKERS POINTS] ("all" runs every combination
// instead of one axis at a time; three numbers run that one cell, 0 points meaning the city's own).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "../support/city_crowd.h"
#include "app/run_loops.h"
#include "pickups/money_spawn_point.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "scenes/city/city_scene.h"
#include "scenes/game_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;
constexpr double kTimedFrom = 5.0;  // seconds: the load and its first coins are over
constexpr double kGoalMs = 2.0;

struct Cell {
  int cars = 0;
  int walkers = 0;
  int points = 0;  // 0: the city's own
};

struct Result {
  Cell cell;
  int cars = 0, walkers = 0, points = 0;  // as built
  double load_frame_ms = 0;               // the first frame: every point's first coin
  double median_ms = 0, p99_ms = 0, worst_ms = 0;
  double worst_cpu_ms = 0;  // the game thread's own time in its heaviest frame
  int over_goal = 0, over_goal_cpu = 0;
  int spawn_frames = 0;
  int spawns = 0;
  double worst_spawn_ms = 0, worst_spawn_cpu_ms = 0;
  int reloads = 0;
};

std::vector<zv::game::MoneySpawnPoint*> SpawnPoints(zv::Scene& scene) {
  std::vector<zv::game::MoneySpawnPoint*> points;
  for (zv::GameObject* o : scene.objects()) {
    if (auto* p = o ? o->GetComponent<zv::game::MoneySpawnPoint>() : nullptr) points.push_back(p);
  }
  return points;
}

// More points beside the city's own, a few metres off each in turn, sharing its template.
void TopUpSpawnPoints(zv::Scene& scene, int total) {
  const auto points = SpawnPoints(scene);
  for (size_t i = 0; !points.empty() && points.size() + i < static_cast<size_t>(total); ++i) {
    const zv::game::MoneySpawnPoint& from = *points[i % points.size()];
    zv::GameObject* o = scene.CreateObject("MoneySpawnPoint_extra_" + std::to_string(i));
    const float step = 3.0f * static_cast<float>(1 + i / points.size());
    o->transform().set_position(from.transform().position() + zv::Vec3(step, 0, step));
    o->AddComponent<zv::game::MoneySpawnPoint>()->money_pref = from.money_pref;
  }
}

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// On a shared machine the wall clock also counts the time the thread was not running.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Result Run(const Cell& cell, double seconds) {
  Result r;
  r.cell = cell;
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::Engine engine(log, *store, 7);
  zv::app::AppOptions options;
  options.headless = true;
  zv::app::InstallServices(engine, options);
  const int points_wanted = cell.points;
  std::vector<zv::RigidBody*> walkers;
  int loads = 0;  // a car in the river reloads the city
  engine.RegisterScene(zv::scenes::kCityScene, [&](zv::Scene& s) {
    ++loads;
    zv::city::BuildCityScene(s);
    if (points_wanted > 0) TopUpSpawnPoints(s, points_wanted);
    r.cars = bench::AddCityCars(s, cell.cars);
    walkers = bench::AddCityWalkers(s, cell.walkers);
  });
  engine.LoadSceneNow(zv::scenes::kCityScene);
  r.walkers = static_cast<int>(walkers.size());
  auto points = SpawnPoints(engine.scene());
  r.points = static_cast<int>(points.size());
  int loads_seen = loads;

  std::vector<char> pending(points.size(), 0);
  std::vector<double> frame_ms;
  frame_ms.reserve(static_cast<size_t>(seconds / kDt) + 1);
  const int frames = static_cast<int>(seconds / kDt);
  for (int f = 0; f < frames; ++f) {
    bench::Walk(walkers);
    const double cpu_start = ThreadCpuMs();
    const auto start = Clock::now();
    engine.Frame(kDt);
    const double ms = Ms(start);
    const double cpu_ms = ThreadCpuMs() - cpu_start;
    if (f == 0) r.load_frame_ms = ms;
    if (loads != loads_seen) {
      loads_seen = loads;
      ++r.reloads;
      points = SpawnPoints(engine.scene());
      pending.assign(points.size(), 0);
    }
    // Which points ended a pending respawn in this frame (looked at with the clock stopped):
    // their coin came back, whatever it then rolled.
    int spawned = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const bool now_pending = points[i]->new_spawn;
      if (pending[i] && !now_pending) ++spawned;
      pending[i] = now_pending;
    }
    if (engine.time().now < kTimedFrom) continue;
    frame_ms.push_back(ms);
    r.worst_cpu_ms = std::max(r.worst_cpu_ms, cpu_ms);
    r.over_goal += ms > kGoalMs ? 1 : 0;
    r.over_goal_cpu += cpu_ms > kGoalMs ? 1 : 0;
    if (spawned > 0) {
      ++r.spawn_frames;
      r.spawns += spawned;
      r.worst_spawn_ms = std::max(r.worst_spawn_ms, ms);
      r.worst_spawn_cpu_ms = std::max(r.worst_spawn_cpu_ms, cpu_ms);
    }
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  if (!frame_ms.empty()) {
    r.median_ms = frame_ms[frame_ms.size() / 2];
    r.p99_ms = frame_ms[static_cast<size_t>(0.99 * static_cast<double>(frame_ms.size() - 1))];
    r.worst_ms = frame_ms.back();
  }
  return r;
}

std::vector<Cell> Cells(bool all) {
  std::vector<Cell> cells;
  const int cars[] = {0, 10, 30, 60};
  const int walkers[] = {0, 100, 300};
  const int points[] = {0, 3000, 6000};
  if (all) {
    for (int p : points)
      for (int w : walkers)
        for (int c : cars) cells.push_back({c, w, p});
    return cells;
  }
  for (int c : cars) cells.push_back({c, 0, 0});
  for (int w : walkers)
    if (w > 0) cells.push_back({0, w, 0});
  for (int p : points)
    if (p > 0) cells.push_back({0, 0, p});
  cells.push_back({60, 300, 6000});
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(10.0, std::atof(argv[1])) : 150.0;
  const bool all = argc > 2 && std::strcmp(argv[2], "all") == 0;
  std::vector<Cell> cells = Cells(all);
  if (argc > 4) cells = {{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])}};
  std::printf("headless city frames at 60 a second, %.0f s of play per cell, timed from %.0f s\n",
              seconds, kTimedFrom);
  std::printf("%5s %7s %6s | %7s %5s %7s %7s %7s %6s %6s | %6s %5s %7s %7s | %7s %4s\n", "cars",
              "walkers", "points", "median", "ratio", "p99", "worst", "worst", ">2ms", ">2ms",
              "spawn", "coins", "worst", "worst", "load", "re-");
  std::printf("%5s %7s %6s | %7s %5s %7s %7s %7s %6s %6s | %6s %5s %7s %7s | %7s %4s\n", "", "", "",
              "ms", "", "ms", "ms", "cpu ms", "frames", "cpu", "frames", "", "ms", "cpu ms", "ms",
              "load");
  std::vector<Result> results;
  double base = 0;
  for (const Cell& cell : cells) {
    const Result r = Run(cell, seconds);
    if (base == 0) base = r.median_ms;
    std::printf(
        "%5d %7d %6d | %7.3f %5.2f %7.3f %7.3f %7.3f %6d %6d | %6d %5d %7.3f %7.3f | %7.1f %4d\n",
        r.cars, r.walkers, r.points, r.median_ms, base > 0 ? r.median_ms / base : 0.0, r.p99_ms,
        r.worst_ms, r.worst_cpu_ms, r.over_goal, r.over_goal_cpu, r.spawn_frames, r.spawns,
        r.worst_spawn_ms, r.worst_spawn_cpu_ms, r.load_frame_ms, r.reloads);
    std::fflush(stdout);
    results.push_back(r);
  }
  for (const Result& r : results) {
    if (r.cell.cars != 0 || r.cell.walkers != 0 || r.cell.points != 6000) continue;
    std::printf("frame_ratio_6000_points_vs_city_points = %.2f\n",
                base > 0 ? r.median_ms / base : 0.0);
    std::printf(
        "6000 points: worst frame %.3f ms (thread cpu %.3f ms), worst spawn frame %.3f ms "
        "(cpu %.3f ms), frames over %.0f ms: %d (cpu %d) (goal: none)\n",
        r.worst_ms, r.worst_cpu_ms, r.worst_spawn_ms, r.worst_spawn_cpu_ms, kGoalMs, r.over_goal,
        r.over_goal_cpu);
    // A frame the wall clock saw over the goal while the thread's own time stayed under it
    // was the machine running something else: the game's work is judged by its own time,
    // and the wall clock's verdict is printed beside it for a machine that is not shared.
    std::printf("6000 points goal by the game thread's own time: %s; by the wall clock: %s\n",
                r.over_goal_cpu == 0 ? "met" : "MISSED", r.over_goal == 0 ? "met" : "MISSED");
  }
  return 0;
}
