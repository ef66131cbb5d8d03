#include "app/run_loops.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_elements.h"

namespace zv::app {

void InstallServices(Engine& engine, const AppOptions& options) {
  RegisterUiCommands(engine.console());
  InstallPhysicsServices(engine);
  InstallPresentationServices(engine, options);
}

}  // namespace zv::app
