#include <fmt/format.h>

#include "app/run_loops.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"

namespace zv::app {

namespace {

// `speed OBJECT`: the speed a car-kit car shows its driver, in km/h.
void SpeedCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: speed OBJECT");
  GameObject* o = c.engine().scene().Find(a.words[1]);
  if (!o) return c.Fail("no object named '" + a.words[1] + "'");
  auto* car = o->GetComponent<CarController>();
  if (!car) return c.Fail("'" + a.words[1] + "' is not a car");
  c.Print(a.words[1], fmt::format("{:.1f}", car->speed_kmh()));
}

}  // namespace

// Physics and the car kit join the frame here.
void InstallPhysicsServices(Engine& engine) {
  engine.AddService<PhysicsWorld>();
  engine.console().Register("speed", "speed OBJECT", SpeedCommand);
}

}  // namespace zv::app
