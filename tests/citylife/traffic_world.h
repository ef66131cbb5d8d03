// Traffic cars of the kit on a small test ground with real Bullet: a flat plane, the kit's
// spawner holding a few lanes, and a plain car template (the kit's ray-cast car with a
// traffic driver, a body renderer that cameras can see, and the despawn of the city's
// traffic). Frames are one 50 Hz physics step each.
#pragma once

#include <memory>
#include <string>

#include "citylife/ambient_actors.h"
#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/carkit/traffic_lanes.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace zv::game::testing {

inline constexpr float kTownSpeed = 50 / 3.6f;

// Records the first time its car touches another car.
class CarTouch : public Component {
 public:
  static constexpr const char* kTypeName = "CarTouch";
  int touches = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject && c.gameObject->tag() == "Vehicle") ++touches;
  }
};

inline PrefabRef TrafficCarTemplate(bool with_driver = true) {
  return std::make_shared<Prefab>(Prefab{
      "test_car", [with_driver](GameObject& root) {
        CarBuild def;
        def.layer = TrafficDriver::kPhysicsLayer;
        BuildCarOn(root, def);
        GameObject* look = root.scene().CreateObject("body", &root);
        auto* r = look->AddComponent<MeshRenderer>();
        r->mesh = MeshBuilder("car").Box({0, 0.4f, 0}, {1.8f, 1.2f, 4.4f}, {1, 1, 1, 1}).Build();
        r->shared_material = MakeMaterial("paint", {1, 0, 0, 1});
        root.AddComponent<CarTouch>();
        if (!with_driver) return;
        auto* driver = root.AddComponent<TrafficDriver>();
        driver->body = r;
        auto* despawn = root.AddComponent<DestroySceneObject>();
        despawn->vehicle = true;
        despawn->myRoot = &root;
        despawn->myBody = r;
        despawn->clearDistance = 5000;  // the despawn's own test sets the city's distance
      }});
}

struct TrafficWorld {
  explicit TrafficWorld(uint64_t seed = 1, bool graphics = false) : world(seed) {
    world.engine.AddService<PhysicsWorld>();
    if (graphics) world.engine.AddService<Graphics>(world.engine);
  }
  // Builds the ground, the spawner with `lanes` and the walker the spawner treats as the
  // player (at `player`), and runs the first frame.
  void Load(std::shared_ptr<TrafficLanes> lanes, Vec3 player = {0, 0.9f, -400}) {
    world.Load([&](Scene& s) {
      GameObject* g = s.CreateObject("ground");
      g->AddComponent<MeshCollider>()->AddFlat({-1500, -1500}, {1500, 1500}, 0);
      GameObject* walker = s.CreateObject("walker");
      walker->set_tag("Player");
      walker->transform().set_position(player);
      GameObject* o = s.CreateObject("traffic_spawner");
      spawner = o->AddComponent<TrafficSpawner>();
      spawner->walker = walker;
      spawner->lanes = lanes;
      spawner->car_templates = {TrafficCarTemplate()};
      spawner->max_pedestrians = 0;
      spawner->max_cars = 0;
      spawner->car_lift = 0.6f;
    });
  }
  GameObject* Car(int lane, float s, bool parked = false) {
    GameObject* car = spawner->SpawnCarAt(lane, s);
    if (!car) return nullptr;
    car->GetComponent<TrafficDriver>()->parked = parked;
    return car;
  }
  static TrafficDriver* Driver(GameObject* car) { return car->GetComponent<TrafficDriver>(); }
  // Still out in the city: neither destroyed nor put away in the spawner's pool.
  static bool Out(const ObjectRef& car) { return car.get() && car.get()->activeInHierarchy(); }
  static float Speed(GameObject* car) {
    return car->GetComponent<CarController>()->forward_speed_kmh() / 3.6f;
  }
  void Run(double seconds) { world.Run(seconds, 0.02); }

  zv::testing::TestEngine world;
  TrafficSpawner* spawner = nullptr;
};

// One straight lane along +z from (0, -1000) to (0, 500), at town speed.
inline std::shared_ptr<TrafficLanes> StraightLane() {
  auto lanes = std::make_shared<TrafficLanes>();
  lanes->AddLane({1.75f, -1000}, {1.75f, 500}, kTownSpeed, -1, -1);
  lanes->Finish();
  return lanes;
}

// Two roads crossing at the origin, one lane each way, with every move but the U-turns;
// `lights` puts traffic lights on the crossing.
inline std::shared_ptr<TrafficLanes> Crossroads(bool lights) {
  auto lanes = std::make_shared<TrafficLanes>();
  const int j = lanes->AddJunction({0, 0}, lights);
  constexpr float kMouth = 12, kEnd = 150, kSide = 1.75f;
  // Lanes in (to the junction) and out, for each of the four approaches: east, north, west,
  // south-bound. Traffic keeps right.
  const Vec2 dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int in[4], out[4];
  for (int k = 0; k < 4; ++k) {
    const Vec2 d = dirs[k];
    const Vec2 right{d.y, -d.x};
    in[k] = lanes->AddLane(-d * kEnd + right * kSide, -d * kMouth + right * kSide, kTownSpeed, -1,
                           j, 0, k % 2);
    out[k] = lanes->AddLane(d * kMouth + right * kSide, d * kEnd + right * kSide, kTownSpeed, j, -1,
                            0, k % 2);
  }
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      if ((a + 2) % 4 != b) lanes->Link(in[a], out[b]);
    }
  }
  lanes->Finish();
  return lanes;
}

// Two cars come at the crossroads from two different sides, from seeded random distances and
// with seeded random moves, for a whole cycle of the lights; a car that reaches the end of
// its road is removed. How often they touched, and whether both got through.
struct CrossingResult {
  int touches = 0;
  bool both_through = false;
};
inline CrossingResult CrossingRun(uint64_t seed, bool lights) {
  TrafficWorld w(seed);
  w.Load(Crossroads(lights));
  Random& r = w.world.engine.random();
  const int first = r.Range(0, 4);
  const int second = (first + 1 + r.Range(0, 3)) % 4;
  const ObjectRef cars[2] = {w.Car(2 * first, r.Range(60.0f, 136.0f)),
                             w.Car(2 * second, r.Range(60.0f, 136.0f))};
  CrossingResult out;
  bool through[2] = {false, false};
  for (int step = 0; step < (lights ? 80 : 40); ++step) {
    w.Run(0.5);
    for (int k = 0; k < 2; ++k) {
      GameObject* c = cars[k].get();
      if (!c) continue;
      out.touches += c->GetComponent<CarTouch>()->touches;
      c->GetComponent<CarTouch>()->touches = 0;
      const int seg = TrafficWorld::Driver(c)->segment;
      through[k] |= !w.spawner->lanes->is_connector(seg) && seg % 2 == 1;  // an out lane
    }
  }
  out.both_through = through[0] && through[1];
  return out;
}

}  // namespace zv::game::testing
