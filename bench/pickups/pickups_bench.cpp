// Frame cost of a headless city holding 2,000 coin spawn points and their pickups: the
// pickups' camera checks, the spawn points' looks and pending respawns, and a player who
// collects a pickup every few frames, against the same engine with an empty scene. Prints the
// ratio of the two at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "../support/ratio_main.h"
#include "garage/garage_controller.h"
#include "pickups/moneta.h"
#include "pickups/money_spawn_point.h"
#include "pickups/pickup_prefabs.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"

namespace {

constexpr int kPoints = 2000;
constexpr double kDt = 1.0 / 60.0;

struct BenchWorld {
  explicit BenchWorld(bool with_pickups) {
    log.SilenceStderr();
    engine.RegisterScene(0, [this, with_pickups](zv::Scene& s) {
      camera = s.CreateObject("Main Camera");
      player = s.CreateObject("player");
      player->set_tag("Player");
      if (!with_pickups) return;
      auto prefab = zv::game::MakeMonetaPrefab(zv::game::MakeMoneyRingPrefab());
      for (int i = 0; i < kPoints; ++i) {
        zv::GameObject* o = s.CreateObject("MoneySpawnPoint_" + std::to_string(i));
        // A 2.25 km square, about 50 m apart, like the city's streets.
        o->transform().set_position({(i % 45) * 50.0f, 20.9f, (i / 45) * 50.0f});
        auto* point = o->AddComponent<zv::game::MoneySpawnPoint>();
        point->money_pref = prefab;
        points.push_back(point);
      }
    });
    engine.LoadSceneNow(0);
    for (int i = 0; i < 60 * 30; ++i) Frame();  // past the first looks and some respawns
  }

  // The camera drives across the city at 15 m/s; every 20th frame the player collects the
  // next live pickup, so spawn points keep cycling through their respawns.
  void Frame() {
    const double t = engine.time().now;
    camera->transform().set_position({static_cast<float>(1100 + 900 * std::sin(t / 60)), 25,
                                      static_cast<float>(std::fmod(t * 15, 2250))});
    if (!points.empty() && (++frame % 20) == 0) {
      zv::game::MoneySpawnPoint* p = points[next++ % points.size()];
      if (zv::GameObject* m = p->this_money.get()) {
        if (auto* pickup = m->GetComponent<zv::game::moneta>(); pickup && pickup->started()) {
          pickup->TriggerEnter(*player);
        }
      }
    }
    engine.Frame(kDt);
  }

  zv::Log log;
  std::unique_ptr<zv::Store> store = zv::Store::OpenInMemory(log);
  zv::Engine engine{log, *store};
  zv::GameObject* camera = nullptr;
  zv::GameObject* player = nullptr;
  std::vector<zv::game::MoneySpawnPoint*> points;
  uint64_t frame = 0;
  size_t next = 0;
};

void BM_CityFrameWith2000SpawnPoints(benchmark::State& state) {
  BenchWorld w(true);
  for (auto _ : state) w.Frame();
  state.counters["wallet_after_run"] = zv::game::Garage_controller::moneys;
  state.counters["live_routines"] = static_cast<double>(w.engine.scheduler().live_routines());
}
BENCHMARK(BM_CityFrameWith2000SpawnPoints)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_EmptySceneFrame(benchmark::State& state) {
  BenchWorld w(false);
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(argc, argv,
                                  {{"spawn_points_2000_vs_empty_ratio",
                                    "BM_CityFrameWith2000SpawnPoints", "BM_EmptySceneFrame"}});
}
