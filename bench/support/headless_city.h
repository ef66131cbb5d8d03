// The game's city as the benches start it: headless (nothing drawn), an in-memory store, the
// engine's fixed seed, every service the game installs, the city scene loaded and past its
// first frame. Header-only: each bench is one program.
#pragma once

#include <memory>

#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "scenes/game_scenes.h"

namespace bench {

struct HeadlessCity {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  HeadlessCity() {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    engine = std::make_unique<zv::Engine>(log, *store, 7);
    zv::app::AppOptions options;
    options.headless = true;
    zv::app::InstallServices(*engine, options);
    zv::scenes::RegisterGameScenes(*engine);
    engine->LoadSceneNow(zv::scenes::kCityScene);
  }
};

}  // namespace bench
