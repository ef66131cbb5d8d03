// The pickups' share of a headless city frame: the game's city with its own spawn points
// topped up to 2,000 (the extra ones a few metres beside existing ones), against the same
// city with every spawn point and pickup removed after loading. The difference between the
// two is what the pickups' routines and the spawn points' work cost per frame; their ratio is
// printed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../support/ratio_main.h"
#include "app/run_loops.h"
#include "pickups/moneta.h"
#include "pickups/money_spawn_point.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "scenes/city/city_scene.h"

namespace {

constexpr int kPoints = 2000;

void TopUpSpawnPoints(zv::Scene& scene) {
  std::vector<zv::game::MoneySpawnPoint*> points;
  for (zv::GameObject* o : scene.objects()) {
    if (auto* p = o ? o->GetComponent<zv::game::MoneySpawnPoint>() : nullptr) points.push_back(p);
  }
  for (size_t i = 0; !points.empty() && points.size() + i < kPoints; ++i) {
    const zv::game::MoneySpawnPoint& from = *points[i % points.size()];
    zv::GameObject* o = scene.CreateObject("MoneySpawnPoint_extra_" + std::to_string(i));
    const float step = 3.0f * static_cast<float>(1 + i / points.size());
    o->transform().set_position(from.transform().position() + zv::Vec3(step, 0, step));
    o->AddComponent<zv::game::MoneySpawnPoint>()->money_pref = from.money_pref;
  }
}

struct City {
  explicit City(bool with_pickups) {
    log.SilenceStderr();
    zv::app::AppOptions options;
    options.headless = true;
    zv::app::InstallServices(engine, options);
    engine.RegisterScene(2, [](zv::Scene& s) {
      zv::city::BuildCityScene(s);
      TopUpSpawnPoints(s);
    });
    engine.LoadSceneNow(2);
    engine.Frame(1.0 / 60);
    if (!with_pickups) RemovePickups();
    for (int i = 0; i < 60 * 60; ++i) engine.Frame(1.0 / 60);  // a minute: respawns under way
  }

  void RemovePickups() {
    for (zv::GameObject* o : engine.scene().objects()) {
      if (o &&
          (o->GetComponent<zv::game::MoneySpawnPoint>() || o->GetComponent<zv::game::moneta>())) {
        engine.scene().Destroy(o);
      }
    }
    engine.Frame(1.0 / 60);
  }

  size_t CountPoints() {
    size_t n = 0;
    for (zv::GameObject* o : engine.scene().objects())
      n += o && o->GetComponent<zv::game::MoneySpawnPoint>();
    return n;
  }

  zv::Log log;
  std::unique_ptr<zv::Store> store = zv::Store::OpenInMemory(log);
  zv::Engine engine{log, *store, 7};
};

void BM_CityFrame(benchmark::State& state) {
  City city(state.range(0) != 0);
  for (auto _ : state) city.engine.Frame(1.0 / 60);
  state.counters["spawn_points"] = static_cast<double>(city.CountPoints());
}
BENCHMARK(BM_CityFrame)
    ->ArgName("pickups")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(
      argc, argv,
      {{"city_with_vs_without_pickups_ratio", "BM_CityFrame/pickups:1", "BM_CityFrame/pickups:0"}});
}
