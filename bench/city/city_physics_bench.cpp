// One 50 Hz physics step of the solid city as the game builds it (ground, pavements, bridges
// and every district's merged scenery), with the player's car, 30 more ray-cast cars driving
// on its lanes and 100 walking capsules on its pavements; beside it a raw Bullet world holding
// the very same static shapes and the same bodies, stepped the same way, for the ratio. Also
// how long the city scene takes to build.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/run_loops.h"
#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"
#include "scenes/city/city_geometry.h"
#include "scenes/game_scenes.h"

namespace {

// These come on top of the player's car, so a full set makes 31 cars in each world.
constexpr int kMoreCars = 30;
constexpr int kWalkers = 100;

// The yaw is in degrees, as the btRadians call in RawCity shows.
struct Spot {
  zv::Vec3 at;
  float yaw;
};

// Cars on lanes and walkers on pavements, spread over the city's middle.
std::vector<Spot> CarSpots() {
  const auto points = zv::city::TeleportPoints(zv::city::TheCityPlan(), 35.0f);
  std::vector<Spot> out;
  // The stride spreads the picks over the whole list: 100 points give a stride of 3 and indexes 0,
  // 3, 6 up to 87, where the count of 30 ends the loop.
  for (size_t i = 0; out.size() < kMoreCars && i < points.size(); i += points.size() / kMoreCars)
    out.push_back({points[i].position + zv::Vec3(0, 0.3f, 0), points[i].yaw});
  return out;
}

std::vector<zv::Vec3> WalkerSpots() {
  const auto& g = zv::city::ThePlanGeometry();
  std::vector<zv::Vec3> out;
  const float y = zv::city::TheCityPlan().ground_height + 0.2f;
  // The same even stride as for the cars: 250 pavements give a stride of 2, so indexes 0 to 198
  // are used.
  for (size_t i = 0; out.size() < kWalkers && i < g.pavements.size();
       i += g.pavements.size() / kWalkers) {
    // The midpoint of the pavement in plan; the plan's second coordinate becomes the world's z
    // below.
    const zv::Vec2 m = (g.pavements[i].from + g.pavements[i].to) * 0.5f;
    out.push_back({m.x, y, m.y});
  }
  return out;
}

// The full game city with the extra cars and walkers added. Members are destroyed in reverse
// order, so the engine goes before the store and log it was built with. The physics and walker
// pointers are not owned here.
struct EngineCity {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  zv::PhysicsWorld* physics = nullptr;
  std::vector<zv::RigidBody*> walkers;

  EngineCity() {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    engine = std::make_unique<zv::Engine>(log, *store);
    zv::app::AppOptions options;
    options.headless = true;
    zv::app::InstallServices(*engine, options);
    zv::scenes::RegisterGameScenes(*engine);
    engine->LoadSceneNow(zv::scenes::kCityScene);
    engine->Frame(1.0 / 60);
    physics = zv::PhysicsWorld::Of(*engine);
    zv::Scene& s = engine->scene();
    int n = 0;
    for (const Spot& spot : CarSpots()) {
      zv::CarBuild def;
      def.name = "bench_car_" + std::to_string(n++);
      def.position = spot.at;
      def.yaw = spot.yaw;
      auto* cc = zv::BuildCar(s, def)->GetComponent<zv::CarController>();
      // The inputs are set once, and the timed loop does not renew them.
      cc->ai_input = true;
      cc->SetInputs(0.6f, 0, false);
    }
    for (const zv::Vec3& at : WalkerSpots()) {
      zv::GameObject* w = s.CreateObject("bench_walker");
      w->set_tag("Human");
      w->transform().set_position(at);
      auto* c = w->AddComponent<zv::CapsuleCollider>();
      c->radius = 0.3f;
      c->height = 1.8f;
      // Half the height of 1.8, so the capsule's foot sits at the object's origin and a walker
      // spot gives the height of the feet.
      c->center = {0, 0.9f, 0};
      auto* rb = w->AddComponent<zv::RigidBody>();
      rb->mass = 70;
      rb->freezeRotation = true;
      // A sleeping body costs the step almost nothing, so walkers must stay awake for the load to
      // be constant. The raw world does the same with DISABLE_DEACTIVATION.
      rb->allowSleep = false;
      walkers.push_back(rb);
    }
    // Runs one second of game time, so bodies placed slightly above the ground have landed before
    // timing starts.
    for (int i = 0; i < 50; ++i) engine->Frame(0.02);
  }
};

// Renewed before every step, because friction would otherwise slow the walkers. The vertical speed
// is kept so that gravity and contacts still act; at 1.2 a walker covers 0.024 in a 0.02 s step.
void WalkOn(const std::vector<zv::RigidBody*>& walkers) {
  for (zv::RigidBody* w : walkers) w->set_velocity({1.2f, w->velocity().y, 0});
}

// The physics service's own step: mirroring, Bullet, write-back and callbacks.
void BM_SolidCityPhysicsStep(benchmark::State& state) {
  EngineCity city;
  for (auto _ : state) {
    WalkOn(city.walkers);
    // Stepping the service directly, not through engine->Frame, keeps the rest of a frame out of
    // the time.
    city.physics->FixedStep(*city.engine);
  }
  state.counters["static_objects"] = static_cast<double>(city.physics->proxy_count());
}
BENCHMARK(BM_SolidCityPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same static shapes and the same bodies straight on Bullet.
struct RawCity {
  // The order of these members matters: the dispatcher takes the address of the configuration, and
  // the world takes those of all four parts before it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> walkers;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  btRaycastVehicle::btVehicleTuning tuning;

  // Makes a body, adds it to the world and keeps ownership in objects, since the world holds only
  // a plain pointer. Mass 0 makes it static and skips the inertia, which static mesh shapes cannot
  // compute. The transform is set before adding so that the broadphase starts with the right
  // bounds.
  btRigidBody* Body(float mass, btCollisionShape* shape, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
    b->setWorldTransform(at);
    btRigidBody* raw = b.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(b));
    return raw;
  }

  // `from`'s static, non-trigger shapes are shared, not copied: it must outlive this.
  explicit RawCity(btDiscreteDynamicsWorld& from) {
    world.setGravity({0, -9.81f, 0});
    for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = from.getCollisionObjectArray()[i];
      // Moving bodies are skipped too, because this world gets its own cars and walkers below.
      if (!o->isStaticObject() ||
          (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        continue;
      Body(0, o->getCollisionShape(), o->getWorldTransform());
    }
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    // Half extents, so the box is 1.8 wide, 1.1 high and 4.4 long.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.55f, 2.2f)));
    auto compound = std::make_unique<btCompoundShape>();
    // Raising the box by 0.45 makes it span -0.1 to 1.0 around the body's origin. The origin is
    // the centre of mass, so the car's weight sits low.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.45f, 0}),
                            shapes.back().get());
    btCollisionShape* chassis_shape = compound.get();
    shapes.push_back(std::move(compound));
    std::vector<Spot> cars = CarSpots();
    cars.push_back({{774.4f, 20.65f, 1015.8f}, 45});  // the player's car
    for (const Spot& spot : cars) {
      const btQuaternion turn({0, 1, 0}, btRadians(spot.yaw));
      btRigidBody* chassis =
          Body(1300, chassis_shape, btTransform(turn, {spot.at.x, spot.at.y, spot.at.z}));
      chassis->setActivationState(DISABLE_DEACTIVATION);
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
      // Right, up and forward are the x, y and z axes, which is why the wheels with positive z
      // below are the front ones.
      v->setCoordinateSystem(0, 1, 2);
      const float xs[] = {0.78f, -0.78f, 0.78f, -0.78f}, zs[] = {1.35f, 1.35f, -1.3f, -1.3f};
      for (int w = 0; w < 4; ++w) {
        btWheelInfo& info =
            v->addWheel({xs[w], 0.05f, zs[w]}, {0, -1, 0}, {-1, 0, 0}, 0.36f, 0.34f, tuning, w < 2);
        info.m_suspensionStiffness = 20;
        info.m_maxSuspensionForce = 1e6f;
        info.m_frictionSlip = 1.7f;
      }
      // Bullet keeps a wheel's engine force until it is changed, so setting it once drives the car
      // through all later steps.
      for (int w = 0; w < 4; ++w) v->applyEngineForce(800, w);
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
    }
    // Bullet's capsule height leaves out the round ends: 1.2 plus twice the radius of 0.3 gives
    // the 1.8 of the engine's walkers. The 0.9 added to each position likewise matches their
    // collider centre.
    shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
    btCollisionShape* cap = shapes.back().get();
    for (const zv::Vec3& p : WalkerSpots()) {
      btRigidBody* b =
          Body(70, cap, btTransform(btQuaternion::getIdentity(), {p.x, p.y + 0.9f, p.z}));
      b->setAngularFactor(0);
      b->setActivationState(DISABLE_DEACTIVATION);
      walkers.push_back(b);
    }
  }
  // The vehicles and bodies are declared after the world and so destroyed before it; they must
  // leave it first, or it would hold dangling pointers.
  ~RawCity() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

void BM_RawBulletSolidCityStep(benchmark::State& state) {
  // Declared before the raw world so that it is destroyed after it.
  EngineCity source;  // owns the static shapes the raw world shares
  RawCity city(*source.physics->bullet_world());
  // With a time step equal to the fixed step and at most one substep, each call advances one step.
  // Fifty of them match the engine city's settling time.
  for (int i = 0; i < 50; ++i) city.world.stepSimulation(0.02f, 1, 0.02f);
  for (auto _ : state) {
    for (btRigidBody* b : city.walkers) b->setLinearVelocity({1.2f, b->getLinearVelocity().y(), 0});
    city.world.stepSimulation(0.02f, 1, 0.02f);
  }
  // The list of objects also holds one body per walker and one chassis per vehicle; taking those
  // off leaves the static ones.
  state.counters["static_objects"] =
      static_cast<double>(city.objects.size() - city.walkers.size() - city.vehicles.size());
}
BENCHMARK(BM_RawBulletSolidCityStep)->Unit(benchmark::kMicrosecond);

// Loading the city scene and running its first frame, headless.
void BM_CitySceneBuild(benchmark::State& state) {
  for (auto _ : state) {
    // Everything is created inside the loop, so each pass starts from nothing and its time
    // includes tearing the engine down.
    zv::Log log;
    log.SilenceStderr();
    auto store = zv::Store::OpenInMemory(log);
    zv::Engine engine(log, *store);
    zv::app::AppOptions options;
    options.headless = true;
    zv::app::InstallServices(engine, options);
    zv::scenes::RegisterGameScenes(engine);
    engine.LoadSceneNow(zv::scenes::kCityScene);
    engine.Frame(1.0 / 60);
  }
}
// Runs exactly three times, instead of letting the library pick a count.
BENCHMARK(BM_CitySceneBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
