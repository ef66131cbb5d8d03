#include <fmt/format.h>

#include "app/run_loops.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/number_text.h"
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

constexpr int64_t kMaxSpawned = 200;

TrafficSpawner* Spawner(Console& c) {
  GameObject* o = c.engine().scene().Find("traffic_spawner");
  return o ? o->GetComponent<TrafficSpawner>() : nullptr;
}

// `spawner [PEDESTRIANS CARS]`: the kit spawner's live pedestrians and cars against their
// maxima, after setting the maxima when given (the spawner tops up to them; what is already
// out stays until the despawn takes it).
void SpawnerCommand(Console& c, const ConsoleArgs& a) {
  TrafficSpawner* s = Spawner(c);
  if (!s) return c.Fail("no traffic_spawner in this scene");
  if (a.size() == 3) {
    const auto people = ParseWhole(a.words[1], 0, kMaxSpawned);
    const auto cars = ParseWhole(a.words[2], 0, kMaxSpawned);
    if (!people || !cars) return c.Fail("spawner: maxima are whole numbers from 0 to 200");
    s->max_pedestrians = static_cast<int>(*people);
    s->max_cars = static_cast<int>(*cars);
  } else if (a.size() != 1) {
    return c.Fail("usage: spawner [PEDESTRIANS CARS]");
  }
  c.Print("spawner",
          fmt::format("{}/{} {}/{}", s->pedestrians, s->max_pedestrians, s->cars, s->max_cars));
}

// `traffic`: the spawner's cars, how many move and what holds the others, their mean speed
// and the touches between cars since they were spawned.
void TrafficCommand(Console& c, const ConsoleArgs&) {
  const TrafficSpawner* s = Spawner(c);
  if (!s) return c.Fail("no traffic_spawner in this scene");
  int moving = 0, bumps = 0, held[8] = {};
  float speed = 0;
  for (const TrafficDriver* d : s->drivers()) {
    const auto* car = d->gameObject()->GetComponent<CarController>();
    const float kmh = car ? car->speed_kmh() : 0.0f;
    speed += kmh;
    moving += kmh > 3 ? 1 : 0;
    bumps += d->bumps;
    if (kmh <= 3 && d->hold >= 0 && d->hold < 8) ++held[d->hold];
  }
  const size_t n = s->drivers().size();
  c.Print("traffic",
          fmt::format("{} moving {} light {} give_way {} leader {} obstacle {} person {} "
                      "backing {} mean_kmh {:.1f} bumps {}",
                      n, moving, held[int(TrafficHold::kLight)], held[int(TrafficHold::kGiveWay)],
                      held[int(TrafficHold::kLeader)], held[int(TrafficHold::kObstacle)],
                      held[int(TrafficHold::kPerson)], held[int(TrafficHold::kBacking)],
                      n ? speed / n : 0.0f, bumps));
}

// `tagged TAG`: how many active objects carry the tag, and the one nearest the player.
void TaggedCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: tagged TAG");
  Scene& scene = c.engine().scene();
  const TrafficSpawner* s = Spawner(c);
  const GameObject* player = s ? s->player() : nullptr;
  if (!player) player = scene.FindWithTag("Player");
  int count = 0;
  const GameObject* nearest = nullptr;
  float best = 0;
  for (const GameObject* o : scene.FindAllWithTag(a.words[1])) {
    if (!o->activeInHierarchy()) continue;
    ++count;
    const float d =
        player ? glm::length(o->transform().position() - player->transform().position()) : 0;
    if (!nearest || d < best) nearest = o, best = d;
  }
  c.Print(a.words[1], fmt::format("{} {}", count, nearest ? nearest->name() : "-"));
}

}  // namespace

// Physics and the car kit join the frame here.
void InstallPhysicsServices(Engine& engine) {
  engine.AddService<PhysicsWorld>();
  engine.console().Register("speed", "speed OBJECT", SpeedCommand);
  engine.console().Register("spawner", "spawner [PEDESTRIANS CARS]", SpawnerCommand);
  engine.console().Register("tagged", "tagged TAG", TaggedCommand);
  engine.console().Register("traffic", "traffic", TrafficCommand);
}

}  // namespace zv::app
