#include "app/run_loops.h"
#include "platform/engine/engine.h"

namespace zv::app {

// Physics and the car kit join the frame here.
void InstallPhysicsServices(Engine&) {}

}  // namespace zv::app
