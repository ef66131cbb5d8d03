/*
 * Registers the console commands, then adds the physics services before the presentation ones,
 * whose setup looks up PhysicsWorld and sets no sight test without it.
 */
#include "app/run_loops.h"
#include "platform/ads/ad_service.h"
#include "platform/anim/anim_commands.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_elements.h"

namespace zv::app {

void InstallServices(Engine& engine, const AppOptions& options) {
  RegisterUiCommands(engine.console());
  RegisterAnimCommands(engine.console());
  ads::RegisterAdCommands(engine.console());
  InstallPhysicsServices(engine);
  InstallPresentationServices(engine, options);
}

}  // namespace zv::app
