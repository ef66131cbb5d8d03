// A real engine over an in-memory store, for tests. Time passes only through Step/Run.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace zv::testing {

struct TestEngine {
  explicit TestEngine(uint64_t seed = 1, DeviceInfo device = {})
      : TestEngine(nullptr, seed, device) {}
  // Shares `store` (so tests can "restart" the game over the same saved state).
  TestEngine(Store* shared_store, uint64_t seed = 1, DeviceInfo device = {})
      : owned_store(shared_store ? nullptr : Store::OpenInMemory(log)),
        store(shared_store ? *shared_store : *owned_store),
        engine(log, store, seed, device) {}

  // Builds scene 0 with `build` and runs its first frame.
  void Load(std::function<void(Scene&)> build, bool first_frame = true) {
    engine.RegisterScene(0, std::move(build));
    engine.LoadSceneNow(0);
    if (first_frame) Step();
  }
  void Step(double dt = 1.0 / 60.0) { engine.Frame(dt); }
  // Runs frames of `dt` until `seconds` of game time have passed.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  Scene& scene() { return engine.scene(); }

  struct QuietLog : Log {
    QuietLog() { SilenceStderr(); }
  };

  QuietLog log;
  std::unique_ptr<Store> owned_store;
  Store& store;
  Engine engine;
};

}  // namespace zv::testing
