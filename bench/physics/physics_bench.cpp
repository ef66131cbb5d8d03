// One 50 Hz physics step of the city as the game builds it (ground, pavements, bridges, every
// district's merged scenery and all its triggers), with the player's car and, by argument,
// more ray-cast cars driving on its lanes and walking capsules on its pavements. Timed: what
// one fixed step runs, the components' FixedUpdate (the cars' controllers) and the physics
// service's step (mirroring, Bullet, write-back, trigger and collision callbacks).
//
// Beside it, the same on raw Bullet, like for like: a second city is built and warmed up the
// same way, and its Bullet world is copied into a plain one at that moment: every static
// shape and trigger (shared, with its pose, flags, groups and layer), every body with its
// mass, inertia, damping, friction, continuous collision, sleeping and filter settings, pose
// and velocity, and every car's ray-cast vehicle with its wheels as its controller last set
// them (suspension, grip, engine force, brake and steering, which the raw cars then keep).
// The layer matrix and the body-ownership rule filter pairs the same way; wheel rays skip
// triggers and their own car as the kit's do. Both sides start from the same state and run
// the same number of steps, walkers pushed the same way at every step.
//
// The raw world keeps the static shapes and triggers in its broadphase only, as the physics
// service does; a second raw run adds them to the world's object list, the textbook way,
// which Bullet then walks several times every step: what keeping them out saves.
//
// Prints each load's ratio against raw Bullet at the end (on a shared machine run it with
// --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true). Goals: under 1 ms with
// the player's car alone and with 30 more cars; with 30 cars and 100 capsules under 1 ms and
// within 1.3x of raw Bullet.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../support/city_crowd.h"
#include "../support/ratio_main.h"
#include "app/run_loops.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"
#include "scenes/game_scenes.h"

namespace {

constexpr int kSteps = 1500;    // timed steps on each side: 30 s of play
constexpr int kWarmSteps = 50;  // frames of 0.02 s before the clock starts (or the copy)

// Every object in a world's broadphase: bodies and the static colliders and triggers that
// the physics service keeps out of the world's object list.
std::vector<btCollisionObject*> BroadphaseObjects(btCollisionWorld& world) {
  struct Collect : btDbvt::ICollide {
    std::vector<btCollisionObject*> out;
    void Process(const btDbvtNode* leaf) override {
      const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
      out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
  } collect;
  auto* broadphase = static_cast<btDbvtBroadphase*>(world.getBroadphase());
  for (btDbvt& set : broadphase->m_sets) {
    if (set.m_root) btDbvt::enumLeaves(set.m_root, collect);
  }
  return collect.out;
}

bool IsStill(const btCollisionObject* o) { return btRigidBody::upcast(o) == nullptr; }

struct EngineCity {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  zv::PhysicsWorld* physics = nullptr;
  std::vector<zv::RigidBody*> walkers;

  EngineCity(int cars, int walker_count) {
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
    bench::AddCityCars(s, cars);
    walkers = bench::AddCityWalkers(s, walker_count);
    for (int i = 0; i < kWarmSteps; ++i) {
      Walk();
      engine->Frame(0.02);
    }
  }

  void Walk() { bench::Walk(walkers); }

  // What one fixed step of a frame runs, and nothing else of the frame.
  void Step() {
    Walk();
    engine->mutable_time().in_fixed_step = true;
    engine->scene().RunFixedUpdates();
    physics->FixedStep(*engine);
    engine->mutable_time().in_fixed_step = false;
  }

  std::vector<const zv::CarController*> Cars() {
    std::vector<const zv::CarController*> out;
    for (zv::GameObject* o : engine->scene().objects()) {
      if (auto* cc = o ? o->GetComponent<zv::CarController>() : nullptr) out.push_back(cc);
    }
    return out;
  }
};

// Pairs pass as the physics service lets them: groups, one body's own parts never, layers.
class RawFilter : public btOverlapFilterCallback {
 public:
  explicit RawFilter(const zv::PhysicsWorld& from) {
    for (int a = 0; a < 32; ++a) {
      masks_[a] = 0;
      for (int b = 0; b < 32; ++b) masks_[a] |= from.LayersCollide(a, b) ? 1u << b : 0u;
    }
  }
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (oa->getUserIndex2() != 0 && oa->getUserIndex2() == ob->getUserIndex2()) return false;
    return (masks_[oa->getUserIndex() & 31] >> (ob->getUserIndex() & 31)) & 1u;
  }

 private:
  uint32_t masks_[32];
};

// Wheel rays that see only solid shapes, never their own car.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& self)
      : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      Ray(const btVector3& f, const btVector3& t, const btCollisionObject* s)
          : ClosestRayResultCallback(f, t), self(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse();
      }
      const btCollisionObject* self;
    } ray(from, to, &self_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body ? body : &btTypedConstraint::getFixedBody());
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& self_;
};

// A resting car is left alone, as the kit leaves it.
class RestingVehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

struct RawCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  RawFilter filter;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> walkers;
  std::vector<std::unique_ptr<WheelRaycaster>> raycasters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;
  int stills = 0;
  int ccd_bodies = 0;

  const bool stills_listed;

  // Shapes are shared with `from`, which must outlive this and not step while it runs.
  // `list_stills`: static shapes and triggers join the world's object list too.
  RawCity(EngineCity& from, bool list_stills) : filter(*from.physics), stills_listed(list_stills) {
    btDiscreteDynamicsWorld& source = *from.physics->bullet_world();
    world.setGravity(source.getGravity());
    world.getSolverInfo() = source.getSolverInfo();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    for (btCollisionObject* o : BroadphaseObjects(source)) {
      if (IsStill(o)) CopyStill(*o);
    }
    std::unordered_map<const btRigidBody*, btRigidBody*> copies;
    for (int i = 0; i < source.getNumCollisionObjects(); ++i) {
      if (const btRigidBody* b = btRigidBody::upcast(source.getCollisionObjectArray()[i]))
        copies[b] = CopyBody(*b);
    }
    for (zv::RigidBody* w : from.walkers) walkers.push_back(copies.at(w->bullet_body()));
    for (const zv::CarController* cc : from.Cars()) {
      if (const btRaycastVehicle* v = cc->bullet_vehicle())
        CopyVehicle(*v, *copies.at(v->getRigidBody()));
    }
  }

  ~RawCity() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) {
      if (IsStill(o.get()) && !stills_listed) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                  &dispatcher);
        broadphase.destroyProxy(o->getBroadphaseHandle(), &dispatcher);
      } else {
        world.removeCollisionObject(o.get());
      }
    }
  }

  void CopyStill(const btCollisionObject& o) {
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
    copy->setWorldTransform(o.getWorldTransform());
    copy->setFriction(o.getFriction());
    copy->setRestitution(o.getRestitution());
    copy->setCollisionFlags(o.getCollisionFlags());
    copy->setUserIndex(o.getUserIndex());
    copy->setUserIndex2(o.getUserIndex2());
    copy->forceActivationState(o.getActivationState());
    const btBroadphaseProxy* h = o.getBroadphaseHandle();
    if (stills_listed) {
      world.addCollisionObject(copy.get(), h->m_collisionFilterGroup, h->m_collisionFilterMask);
    } else {
      btVector3 lo, hi;
      copy->getCollisionShape()->getAabb(copy->getWorldTransform(), lo, hi);
      copy->setBroadphaseHandle(
          broadphase.createProxy(lo, hi, copy->getCollisionShape()->getShapeType(), copy.get(),
                                 h->m_collisionFilterGroup, h->m_collisionFilterMask, &dispatcher));
    }
    objects.push_back(std::move(copy));
    ++stills;
  }

  btRigidBody* CopyBody(const btRigidBody& b) {
    const float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    const btVector3 inv = b.getInvInertiaDiagLocal();
    const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                            inv.z() > 0 ? 1 / inv.z() : 0);
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(b.getCollisionShape()), inertia);
    info.m_friction = b.getFriction();
    info.m_restitution = b.getRestitution();
    info.m_linearDamping = b.getLinearDamping();
    info.m_angularDamping = b.getAngularDamping();
    info.m_linearSleepingThreshold = b.getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = b.getAngularSleepingThreshold();
    auto copy = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = copy.get();
    raw->setCollisionFlags(b.getCollisionFlags());
    raw->setWorldTransform(b.getWorldTransform());
    raw->setInterpolationWorldTransform(b.getInterpolationWorldTransform());
    raw->setLinearVelocity(b.getLinearVelocity());
    raw->setAngularVelocity(b.getAngularVelocity());
    raw->setInterpolationLinearVelocity(b.getInterpolationLinearVelocity());
    raw->setInterpolationAngularVelocity(b.getInterpolationAngularVelocity());
    raw->setLinearFactor(b.getLinearFactor());
    raw->setAngularFactor(b.getAngularFactor());
    raw->setCcdMotionThreshold(b.getCcdMotionThreshold());
    raw->setCcdSweptSphereRadius(b.getCcdSweptSphereRadius());
    raw->setUserIndex(b.getUserIndex());
    raw->setUserIndex2(b.getUserIndex2());
    const btBroadphaseProxy* h = b.getBroadphaseHandle();
    world.addRigidBody(raw, h->m_collisionFilterGroup, h->m_collisionFilterMask);
    raw->setGravity(b.getGravity());  // after adding: the world sets its own
    raw->forceActivationState(b.getActivationState());
    raw->setDeactivationTime(b.getDeactivationTime());
    ccd_bodies += b.getCcdMotionThreshold() > 0 ? 1 : 0;
    objects.push_back(std::move(copy));
    return raw;
  }

  void CopyVehicle(const btRaycastVehicle& v, btRigidBody& chassis) {
    raycasters.push_back(std::make_unique<WheelRaycaster>(world, chassis));
    auto copy = std::make_unique<RestingVehicle>(tuning, &chassis, raycasters.back().get());
    copy->setCoordinateSystem(v.getRightAxis(), v.getUpAxis(), v.getForwardAxis());
    for (int i = 0; i < v.getNumWheels(); ++i) {
      const btWheelInfo& w = v.getWheelInfo(i);
      copy->addWheel(w.m_chassisConnectionPointCS, w.m_wheelDirectionCS, w.m_wheelAxleCS,
                     w.m_suspensionRestLength1, w.m_wheelsRadius, tuning, w.m_bIsFrontWheel);
      copy->getWheelInfo(i) = w;  // suspension, grip and the controller's last forces
      copy->getWheelInfo(i).m_clientInfo = nullptr;
    }
    world.addAction(copy.get());
    vehicles.push_back(std::move(copy));
  }

  // One step, as a program on raw Bullet would run it: push the walkers, step, and read the
  // touching pairs, where its trigger and collision events come from.
  void Step() {
    for (btRigidBody* b : walkers) {
      b->setLinearVelocity({bench::kWalkSpeed, b->getLinearVelocity().y(), 0});
      b->activate();
    }
    world.stepSimulation(0.02f, 1, 0.02f);
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    benchmark::DoNotOptimize(touching);
  }
};

int CountStills(btCollisionWorld& world) {
  int n = 0;
  for (btCollisionObject* o : BroadphaseObjects(world)) n += IsStill(o) ? 1 : 0;
  return n;
}

void BM_EngineCityStep(benchmark::State& state) {
  EngineCity city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) city.Step();
  btDiscreteDynamicsWorld& w = *city.physics->bullet_world();
  state.counters["statics_and_triggers"] = CountStills(w);
  state.counters["bodies"] = w.getNumCollisionObjects();
}

void RawStep(benchmark::State& state, bool list_stills) {
  EngineCity source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  RawCity city(source, list_stills);
  if (city.stills == 0) return state.SkipWithError("no static shapes were copied");
  for (auto _ : state) city.Step();
  state.counters["statics_and_triggers"] = city.stills;
  state.counters["bodies"] = static_cast<double>(city.objects.size()) - city.stills;
  state.counters["ccd_bodies"] = city.ccd_bodies;
}

void BM_RawBulletCityStep(benchmark::State& state) { RawStep(state, false); }
void BM_RawBulletCityStep_StillsListed(benchmark::State& state) { RawStep(state, true); }

void Loads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"cars", "walkers"})
      ->Args({0, 0})
      ->Args({30, 0})
      ->Args({30, 100})
      ->Iterations(kSteps)
      ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EngineCityStep)->Apply(Loads);
BENCHMARK(BM_RawBulletCityStep)->Apply(Loads);
BENCHMARK(BM_RawBulletCityStep_StillsListed)->Apply(Loads);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(
      argc, argv,
      {{"physics_step_vs_raw_bullet_player_car_ratio", "BM_EngineCityStep/cars:0/walkers:0",
        "BM_RawBulletCityStep/cars:0/walkers:0"},
       {"physics_step_vs_raw_bullet_30_cars_ratio", "BM_EngineCityStep/cars:30/walkers:0",
        "BM_RawBulletCityStep/cars:30/walkers:0"},
       {"physics_step_vs_raw_bullet_30_cars_100_walkers_ratio",
        "BM_EngineCityStep/cars:30/walkers:100", "BM_RawBulletCityStep/cars:30/walkers:100"},
       {"physics_step_vs_raw_bullet_stills_listed_30_cars_100_walkers_ratio",
        "BM_EngineCityStep/cars:30/walkers:100",
        "BM_RawBulletCityStep_StillsListed/cars:30/walkers:100"}});
}
