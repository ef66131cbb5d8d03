// Frame cost of the engine's per-frame machinery, beside the plain loops it replaces:
//   - 10,000 updating components plus 10,000 routines parked on distinct deadlines, against
//     the same 10,000 updating components alone (the routines must add nothing while they
//     wait) and against 10,000 virtual calls;
//   - 10,000 routines waking every 0.6 s, against polling 10,000 timers every frame.
// Prints each one's ratio against its baseline at the end. On a shared machine run it with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true: the medians of
// interleaved runs, not neighbours timed at different moments, are then compared.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../support/ratio_main.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"

namespace zv {
namespace {

constexpr int kCount = 10000;
constexpr double kDt = 1.0 / 60.0;

struct Quiet : Log {
  Quiet() { SilenceStderr(); }
};

struct Spinner : Component {
  static constexpr const char* kTypeName = "Spinner";
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

struct Waiter : Component {
  static constexpr const char* kTypeName = "Waiter";
  int wakes = 0;
  Routine Every(double period) {
    while (true) {
      co_await WaitSeconds{period};
      ++wakes;
    }
  }
};

struct World {
  Quiet log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
  explicit World(std::function<void(Scene&)> build) {
    engine.RegisterScene(0, std::move(build));
    engine.LoadSceneNow(0);
    engine.Frame(kDt);
  }
};

void BM_EngineFrame_10kUpdates_10kParkedRoutines(benchmark::State& state) {
  World w([](Scene& s) {
    for (int i = 0; i < kCount; ++i) s.CreateObject("spin")->AddComponent<Spinner>();
    for (int i = 0; i < kCount; ++i) s.CreateObject("wait")->AddComponent<Waiter>();
  });
  int i = 0;
  for (GameObject* o : w.engine.scene().objects()) {
    // Deadlines spread over 1000..2000 s: parked for the whole benchmark.
    if (auto* waiter = o->GetComponent<Waiter>())
      waiter->StartCoroutine(waiter->Every(1000.0 + i++ * 0.1));
  }
  for (auto _ : state) w.engine.Frame(kDt);
}
BENCHMARK(BM_EngineFrame_10kUpdates_10kParkedRoutines)->Unit(benchmark::kMicrosecond);

// The baseline of the one above: the same updating components, no routines at all.
void BM_EngineFrame_10kUpdates_NoRoutines(benchmark::State& state) {
  World w([](Scene& s) {
    for (int i = 0; i < kCount; ++i) s.CreateObject("spin")->AddComponent<Spinner>();
  });
  for (auto _ : state) w.engine.Frame(kDt);
}
BENCHMARK(BM_EngineFrame_10kUpdates_NoRoutines)->Unit(benchmark::kMicrosecond);

struct Virtual {
  virtual ~Virtual() = default;
  virtual void Update() = 0;
};
struct VirtualSpinner : Virtual {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void BM_Baseline_10kVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Virtual>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<VirtualSpinner>());
  for (auto _ : state) {
    for (auto& v : items) v->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_10kVirtualCalls)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame_10kRoutinesEvery0_6s(benchmark::State& state) {
  World w([](Scene& s) {
    for (int i = 0; i < kCount; ++i) s.CreateObject("wait")->AddComponent<Waiter>();
  });
  int i = 0;
  for (GameObject* o : w.engine.scene().objects()) {
    auto* waiter = o->GetComponent<Waiter>();
    // Staggered starts, as spawned coins have: each wakes every 0.6 s at its own phase.
    const double phase = (i++ % 36) * kDt;
    w.engine.scheduler().CallLater(phase, ObjectRef(o),
                                   [waiter] { waiter->StartCoroutine(waiter->Every(0.6)); });
  }
  for (int f = 0; f < 60; ++f) w.engine.Frame(kDt);
  for (auto _ : state) w.engine.Frame(kDt);
}
BENCHMARK(BM_EngineFrame_10kRoutinesEvery0_6s)->Unit(benchmark::kMicrosecond);

void BM_Baseline_Poll10kTimersEveryFrame(benchmark::State& state) {
  struct Timer {
    float remaining;
    int wakes = 0;
  };
  std::vector<Timer> timers;
  for (int i = 0; i < kCount; ++i) timers.push_back({0.6f - static_cast<float>((i % 36) * kDt)});
  for (auto _ : state) {
    for (auto& t : timers) {
      t.remaining -= static_cast<float>(kDt);
      if (t.remaining <= 0) {
        t.remaining += 0.6f;
        ++t.wakes;
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_Poll10kTimersEveryFrame)->Unit(benchmark::kMicrosecond);

// The same periodic work done the way routines replace: every component polls its own timer
// in Update, every frame.
struct PollingWaiter : Component {
  static constexpr const char* kTypeName = "PollingWaiter";
  float remaining = 0.6f;
  int wakes = 0;
  void Update() override {
    remaining -= delta_time();
    if (remaining <= 0) {
      remaining += 0.6f;
      ++wakes;
    }
  }
};

void BM_Baseline_10kComponentsPollingTimersInUpdate(benchmark::State& state) {
  World w([](Scene& s) {
    for (int i = 0; i < kCount; ++i) {
      s.CreateObject("poll")->AddComponent<PollingWaiter>()->remaining -= (i % 36) * kDt;
    }
  });
  for (auto _ : state) w.engine.Frame(kDt);
}
BENCHMARK(BM_Baseline_10kComponentsPollingTimersInUpdate)->Unit(benchmark::kMicrosecond);

// Virtual calls to objects scattered through the heap as a scene's objects are.
void BM_Baseline_10kVirtualCallsScattered(benchmark::State& state) {
  std::vector<std::unique_ptr<Virtual>> items;
  std::vector<std::unique_ptr<char[]>> neighbours;
  for (int i = 0; i < kCount; ++i) {
    items.push_back(std::make_unique<VirtualSpinner>());
    neighbours.push_back(std::make_unique<char[]>(300));  // an object's name, transform, ...
  }
  for (auto _ : state) {
    for (auto& v : items) v->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_10kVirtualCallsScattered)->Unit(benchmark::kMicrosecond);

void BM_EmptyEngineFrame(benchmark::State& state) {
  World w([](Scene&) {});
  for (auto _ : state) w.engine.Frame(kDt);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(
      argc, argv,
      {{"parked_routines_ratio", "BM_EngineFrame_10kUpdates_10kParkedRoutines",
        "BM_EngineFrame_10kUpdates_NoRoutines"},
       {"updates_vs_virtual_calls_ratio", "BM_EngineFrame_10kUpdates_NoRoutines",
        "BM_Baseline_10kVirtualCallsScattered"},
       {"routines_vs_polling_in_update_ratio", "BM_EngineFrame_10kRoutinesEvery0_6s",
        "BM_Baseline_10kComponentsPollingTimersInUpdate"},
       {"routines_vs_polling_timers_ratio", "BM_EngineFrame_10kRoutinesEvery0_6s",
        "BM_Baseline_Poll10kTimersEveryFrame"}});
}
