// How long the city scene takes to build headless: loading it and running its first frame,
// from a fresh engine each time. Prints every build, the median and its ratio to the 1 s
// goal.
// Usage: city_build_bench [builds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "scenes/game_scenes.h"

namespace {

constexpr double kGoalMs = 1000;

double BuildMs() {
  const auto start = std::chrono::steady_clock::now();
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::Engine engine(log, *store);
  zv::app::AppOptions options;
  options.headless = true;
  zv::app::InstallServices(engine, options);
  zv::scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow(zv::scenes::kCityScene);
  engine.Frame(1.0 / 60);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const int builds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<double> ms;
  for (int i = 0; i < builds; ++i) {
    ms.push_back(BuildMs());
    std::printf("build %d: %.1f ms\n", i + 1, ms.back());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("city_build_ms median=%.1f min=%.1f max=%.1f\n", median, ms.front(), ms.back());
  std::printf("city_build_vs_1s_goal_ratio = %.2f\n", median / kGoalMs);
  return 0;
}
