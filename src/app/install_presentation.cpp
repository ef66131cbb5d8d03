#include "app/run_loops.h"
#include "platform/engine/engine.h"

namespace zv::app {

// Audio, and for windowed runs the renderer and the interface, join the frame here.
void InstallPresentationServices(Engine&, const AppOptions&) {}

}  // namespace zv::app
