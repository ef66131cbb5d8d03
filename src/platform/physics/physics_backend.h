// Internal: the Bullet objects behind PhysicsWorld.
#pragma once

#include <memory>

#include "platform/physics/physics_proxy.h"

namespace zv {

class PhysicsWorld;

// Pairs pass when Bullet's group masks, the layer matrix and body ownership all allow it.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const uint32_t* masks) : masks_(masks) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const uint32_t* masks_;
};

struct PhysicsBackend {
  explicit PhysicsBackend(const uint32_t* layer_masks);
  ~PhysicsBackend();

  // Static colliders and triggers live in the broadphase only, not in the world's list of
  // objects: Bullet walks that list several times every step (bounding boxes, islands,
  // kinematic states), so a city of them would cost time at every step while never moving.
  // Pairs with moving bodies, contacts, triggers and ray tests all go through the
  // broadphase, so they behave exactly as before.
  void AddStill(btCollisionObject& o, int group, int mask);
  void RemoveStill(btCollisionObject& o);

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
};

// Collision groups: triggers and statics never pair with statics.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;

}  // namespace zv
