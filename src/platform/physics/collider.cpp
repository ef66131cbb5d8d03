#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_world.h"

namespace zv {

RigidBody* Collider::attachedRigidbody() const {
  if (is_trigger || !proxy_) return nullptr;
  return proxy_->body;
}

void Collider::MarkShapeChanged() {
  if (world_) world_->ColliderChanged(this);
}

void Collider::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (world_) world_->AddCollider(this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(this);
  world_ = nullptr;
}

}  // namespace zv
