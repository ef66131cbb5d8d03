#include "app/run_loops.h"
#include "platform/engine/engine.h"

namespace zv::app {

int RunWindowed(Engine& engine, const AppOptions& options) {
  engine.log().Warn("this build has no window yet; running headless");
  return RunHeadless(engine, options);
}

}  // namespace zv::app
