// One headless frame of the whole city (every component, routine and the physics step), and
// how many heap allocations a steady-state frame makes. Frames themselves allocate nothing;
// what remains is coin respawns (a fifth of new coins remove themselves at once by their
// roll, so spawning never stops), each building its pickup from the template, about 0.4 per
// frame on average. Prints the frame's ratio to the 2 ms a headless frame may take.
#include <benchmark/benchmark.h>

#include "../support/counting_new.h"
#include "../support/headless_city.h"
#include "../support/ratio_main.h"

namespace {

struct City : bench::HeadlessCity {
  City() {
    // Past start-up, the first spawns and a few turns of the timer wheel (its slots keep the
    // capacity they grew to).
    for (int i = 0; i < 3600; ++i) engine->Frame(1.0 / 60);
  }
};

void BM_CityFrameHeadless(benchmark::State& state) {
  City city;
  bench::TimeFramesCountingAllocations(state, [&city] { city.engine->Frame(1.0 / 60); });
}
BENCHMARK(BM_CityFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

// Its baseline is the headless frame's budget: no frame over 2 ms.
int main(int argc, char** argv) {
  return bench::RunThenPrint(argc, argv, [](const bench::RatioReporter& reporter) {
    const double frame = reporter.Seconds("BM_CityFrameHeadless");
    if (frame > 0)
      std::printf("city_frame_vs_2ms_goal_ratio = %.2f (%.1f us)\n", frame / 2e-3, frame * 1e6);
  });
}
