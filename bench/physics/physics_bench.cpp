// One 50 Hz physics step of a city: the player's car, 30 more ray-cast cars driving and 100
// walking capsules on a tiled ground with kerbs; beside it a raw Bullet world with the same
// bodies stepped the same way (one 0.02 s step, continuous collision on fast bodies), for the
// ratio.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace {

constexpr int kCars = 31;
constexpr int kWalkers = 100;
constexpr int kKerbs = 400;

zv::Vec3 CarAt(int i) { return {float(i % 8) * 40.0f - 160, 0.8f, float(i / 8) * 60.0f - 120}; }
zv::Vec3 WalkerAt(int i) {
  return {float(i % 10) * 6.0f - 30 + 3, 0.05f, float(i / 10) * 6.0f + 200};
}
zv::Vec3 KerbAt(int i) {
  return {float(i % 20) * 20.0f - 200, 0.075f, float(i / 20) * 20.0f - 400};
}

void BuildCity(zv::Scene& s) {
  using namespace zv;
  GameObject* g = s.CreateObject("ground");
  g->AddComponent<MeshCollider>()->AddFlat({-1000, -1000}, {1000, 1000}, 0);
  for (int i = 0; i < kKerbs; ++i) {
    GameObject* k = s.CreateObject("kerb");
    k->transform().set_position(KerbAt(i));
    k->AddComponent<BoxCollider>()->size = {3, 0.15f, 10};
  }
  for (int i = 0; i < kCars; ++i) {
    CarBuild def;
    def.position = CarAt(i);
    GameObject* car = BuildCar(s, def);
    auto* cc = car->GetComponent<CarController>();
    cc->ai_input = true;
    cc->SetInputs(0.6f, (i % 3 - 1) * 0.3f, false);
  }
  for (int i = 0; i < kWalkers; ++i) {
    GameObject* w = s.CreateObject("walker");
    w->set_tag("Human");
    w->transform().set_position(WalkerAt(i));
    auto* c = w->AddComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    auto* rb = w->AddComponent<RigidBody>();
    rb->mass = 70;
    rb->freezeRotation = true;
    rb->allowSleep = false;
  }
}

void BM_EngineCityStep(benchmark::State& state) {
  zv::Log log;
  log.SilenceStderr();
  auto store = zv::Store::OpenInMemory(log);
  zv::Engine engine(log, *store);
  engine.AddService<zv::PhysicsWorld>();
  engine.RegisterScene(0, BuildCity);
  engine.LoadSceneNow(0);
  std::vector<zv::RigidBody*> walkers;
  for (zv::GameObject* o : engine.scene().FindAllWithTag("Human"))
    walkers.push_back(o->GetComponent<zv::RigidBody>());
  for (int i = 0; i < 100; ++i) engine.Frame(0.02);
  for (auto _ : state) {
    for (size_t i = 0; i < walkers.size(); ++i)
      walkers[i]->set_velocity({1.2f, walkers[i]->velocity().y, 0});
    engine.Frame(0.02);  // exactly one fixed step, with the cars' and components' own work
  }
}
BENCHMARK(BM_EngineCityStep)->Unit(benchmark::kMicrosecond);

// The same bodies straight on Bullet.
struct RawCity {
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
  std::vector<int> idx;
  std::vector<btScalar> verts;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  btRaycastVehicle::btVehicleTuning tuning;

  btRigidBody* Body(float mass, btCollisionShape* shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    btRigidBody* raw = b.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(b));
    return raw;
  }

  RawCity() {
    world.setGravity({0, -9.81f, 0});
    zv::MeshCollider grid;
    grid.AddFlat({-1000, -1000}, {1000, 1000}, 0);
    for (auto& v : grid.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    idx.assign(grid.indices.begin(), grid.indices.end());
    mesh = std::make_unique<btTriangleIndexVertexArray>(
        int(idx.size() / 3), idx.data(), 12, int(grid.vertices.size()), verts.data(), 12);
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
    Body(0, shapes.back().get(), {0, 0, 0});
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.5f, 0.075f, 5)));
    btCollisionShape* kerb = shapes.back().get();
    for (int i = 0; i < kKerbs; ++i) {
      const zv::Vec3 p = KerbAt(i);
      Body(0, kerb, {p.x, p.y, p.z});
    }
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.55f, 2.2f)));
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.45f, 0}),
                            shapes.back().get());
    btCollisionShape* chassis_shape = compound.get();
    shapes.push_back(std::move(compound));
    for (int i = 0; i < kCars; ++i) {
      const zv::Vec3 p = CarAt(i);
      btRigidBody* chassis = Body(1300, chassis_shape, {p.x, p.y, p.z});
      chassis->setActivationState(DISABLE_DEACTIVATION);
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
      v->setCoordinateSystem(0, 1, 2);
      const float xs[] = {0.78f, -0.78f, 0.78f, -0.78f}, zs[] = {1.35f, 1.35f, -1.3f, -1.3f};
      for (int w = 0; w < 4; ++w) {
        btWheelInfo& info =
            v->addWheel({xs[w], -0.3f, zs[w]}, {0, -1, 0}, {-1, 0, 0}, 0.36f, 0.34f, tuning, w < 2);
        info.m_suspensionStiffness = 20;
        info.m_maxSuspensionForce = 1e6f;
        info.m_frictionSlip = 1.7f;
      }
      for (int w = 0; w < 4; ++w) v->applyEngineForce(800, w);
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
    }
    shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
    btCollisionShape* cap = shapes.back().get();
    for (int i = 0; i < kWalkers; ++i) {
      const zv::Vec3 p = WalkerAt(i);
      btRigidBody* b = Body(70, cap, {p.x, p.y + 0.9f, p.z});
      b->setAngularFactor(0);
      b->setActivationState(DISABLE_DEACTIVATION);
      walkers.push_back(b);
    }
  }
  ~RawCity() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

void BM_RawBulletCityStep(benchmark::State& state) {
  RawCity city;
  for (int i = 0; i < 100; ++i) city.world.stepSimulation(0.02f, 1, 0.02f);
  for (auto _ : state) {
    for (btRigidBody* b : city.walkers) b->setLinearVelocity({1.2f, b->getLinearVelocity().y(), 0});
    city.world.stepSimulation(0.02f, 1, 0.02f);
  }
}
BENCHMARK(BM_RawBulletCityStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();