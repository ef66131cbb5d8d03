// zorvane: the game's entry point. Parses the command line, opens the saved game, builds
// the engine with its services and scenes, queues console scripts, and runs the loop.
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/app_options.h"
#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "scenes/game_scenes.h"

namespace {

std::unique_ptr<zv::Store> OpenStore(const zv::app::AppOptions& o, zv::Log& log) {
  return zv::Store::Open(o.data_dir ? *o.data_dir : zv::DefaultDataDir(), log);
}

bool QueueScripts(zv::Engine& engine, const zv::app::AppOptions& o, zv::Log& log) {
  for (const auto& file : o.exec_files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      log.Error("cannot read the script " + file);
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine.console().Enqueue(text.str());
  }
  for (const auto& c : o.commands) engine.console().Enqueue(c);
  return true;
}

zv::DeviceInfo Device(const zv::app::AppOptions& o) {
  zv::DeviceInfo d;
  d.system_language =
      o.system_language ? *o.system_language : zv::app::SystemLanguageFromEnvironment();
  d.headless = o.headless;
  d.screen_width = o.screen_width > 0 ? o.screen_width : o.window_width;
  d.screen_height = o.screen_height > 0 ? o.screen_height : o.window_height;
  const auto edge = [&](int i) { return static_cast<float>(o.safe_area[i]); };
  d.safe_area = {edge(0), edge(1), edge(2), edge(3)};
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = zv::app::ParseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "zorvane: " << error << "\n" << zv::app::UsageText();
    return 2;
  }
  if (options->show_help) {
    std::cout << zv::app::UsageText();
    return 0;
  }
  // Before anything slow: a SIGTERM while the scene is built still takes the quit path.
  zv::app::InstallQuitSignals();
  zv::Log log;
  auto store = OpenStore(*options, log);
  const uint64_t seed = options->seed ? options->seed : std::random_device{}();
  zv::Engine engine(log, *store, seed, Device(*options));
  zv::app::InstallServices(engine, *options);
  zv::scenes::RegisterGameScenes(engine);
  const int first = options->scene >= 0 ? options->scene : zv::scenes::kFirstScene;
  if (!engine.LoadSceneNow(first)) {
    log.Error("no scene " + std::to_string(first));
    return 2;
  }
  engine.Frame(0);  // the scene's first frame: scripts start from a started scene
  if (!QueueScripts(engine, *options, log)) return 2;
  return options->headless ? zv::app::RunHeadless(engine, *options)
                           : zv::app::RunWindowed(engine, *options);
}
