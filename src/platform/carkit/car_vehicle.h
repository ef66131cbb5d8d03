// Internal to the car kit: the Bullet ray-cast vehicle behind a CarController.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "platform/engine/object_ref.h"

namespace zv {

class PhysicsWorld;
class RigidBody;
class WheelCollider;

// Rays that see only solid colliders of the allowed layers, never the car itself.
class CarRaycaster : public btVehicleRaycaster {
 public:
  CarRaycaster(btDynamicsWorld* world, const btCollisionObject* self, const uint32_t* mask)
      : world_(world), self_(self), mask_(mask) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld* world_;
  const btCollisionObject* self_;
  const uint32_t* mask_;
};

// A sleeping chassis is left alone, so no impulses pile up while it rests.
class SleepyRaycastVehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

struct CarVehicle {
  PhysicsWorld* world = nullptr;
  btDynamicsWorld* bullet = nullptr;
  btRigidBody* chassis = nullptr;
  Ref<RigidBody> body;
  std::vector<Ref<WheelCollider>> wheels;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<CarRaycaster> raycaster;
  std::unique_ptr<SleepyRaycastVehicle> vehicle;

  ~CarVehicle();
};

}  // namespace zv
