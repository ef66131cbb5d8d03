// The city as the game starts it, headless, loaded into a test engine and run one frame.
#pragma once

#include <gtest/gtest.h>

#include "app/run_loops.h"
#include "scenes/game_scenes.h"
#include "support/test_engine.h"

namespace zv::testing {

// `first_frame` false leaves the city as its build made it, before any Start.
inline void LoadCity(TestEngine& t, bool first_frame = true) {
  app::AppOptions options;
  options.headless = true;
  app::InstallServices(t.engine, options);
  scenes::RegisterGameScenes(t.engine);
  ASSERT_TRUE(t.engine.LoadSceneNow(scenes::kCityScene));
  if (first_frame) t.Step();
}

}  // namespace zv::testing
