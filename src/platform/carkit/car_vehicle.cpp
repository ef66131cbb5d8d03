/*
 * Casts the wheel rays of a Bullet ray-cast vehicle and takes that vehicle out of the world when
 * its owner goes. A ray reports the nearest hit that passes the filter as a point, a unit normal
 * and a fraction of its length.
 */
#include "platform/carkit/car_vehicle.h"

#include "platform/physics/physics_proxy.h"

namespace zv {

namespace {

class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, uint32_t mask)
      : ClosestRayResultCallback(from, to), self_(self), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_ || !o->hasContactResponse()) return false;
    // The low five bits of the user index choose the mask bit, which keeps the shift below 32; an
    // index of -1 tests bit 31.
    return (mask_ >> (o->getUserIndex() & 31)) & 1u;
  }

 private:
  const btCollisionObject* self_;
  uint32_t mask_;
};

}  // namespace

void* CarRaycaster::castRay(const btVector3& from, const btVector3& to,
                            btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, self_, *mask_);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  // The vehicle pushes back only on rigid bodies; a static hit reports the fixed body.
  return const_cast<btRigidBody*>(body ? body : &btTypedConstraint::getFixedBody());
}

CarVehicle::~CarVehicle() {
  // Bullet keeps a plain pointer to the action, so it must be removed before the vehicle is freed.
  if (vehicle && bullet) bullet->removeAction(vehicle.get());
}

}  // namespace zv
