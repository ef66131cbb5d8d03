/*
 * Passes a component's physics calls through to the Bullet body behind its proxy. Awake registers
 * with the world and OnDestroy unregisters; in between, access to the body goes through Live, so
 * while no Bullet body exists reads give zero or a fallback and writes to the body are dropped.
 * Mass and kinematic changes only store the value and mark the proxy dirty; they do not touch the
 * Bullet body here.
 */
#include "platform/physics/rigid_body.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_world.h"

namespace zv {

namespace {
btRigidBody* Live(PhysicsProxy* p) { return p && p->object ? p->rigid() : nullptr; }
}  // namespace

void RigidBody::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (world_) world_->AddBody(this);
}

void RigidBody::OnDestroy() {
  if (world_) world_->RemoveBody(this);
  world_ = nullptr;
}

void RigidBody::SetMass(float m) {
  mass = m;
  if (proxy_) proxy_->dirty = true;
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (proxy_) proxy_->dirty = true;
}

btRigidBody* RigidBody::bullet_body() const { return Live(proxy_); }

Vec3 RigidBody::velocity() const {
  btRigidBody* b = Live(proxy_);
  return b ? ToVec(b->getLinearVelocity()) : Vec3(0);
}

void RigidBody::set_velocity(const Vec3& v) {
  if (btRigidBody* b = Live(proxy_)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body for a new velocity, so a non-zero one wakes it here;
    // zero lets a resting body sleep on.
    if (glm::dot(v, v) > 0) b->activate();
  }
}

Vec3 RigidBody::angular_velocity() const {
  btRigidBody* b = Live(proxy_);
  return b ? ToVec(b->getAngularVelocity()) : Vec3(0);
}

void RigidBody::set_angular_velocity(const Vec3& w) {
  if (btRigidBody* b = Live(proxy_)) b->setAngularVelocity(ToBt(w));
}

Vec3 RigidBody::PointVelocity(const Vec3& world_point) const {
  btRigidBody* b = Live(proxy_);
  if (!b) return Vec3(0);
  // Bullet wants the offset from the centre of mass in world axes. A spin of (0, 2, 0) at offset
  // (0, 0, 1) adds (2, 0, 0) to the linear velocity.
  return ToVec(b->getVelocityInLocalPoint(ToBt(world_point) - b->getCenterOfMassPosition()));
}

void RigidBody::AddForce(const Vec3& force) {
  if (btRigidBody* b = Live(proxy_)) {
    b->applyCentralForce(ToBt(force));
    b->activate();
  }
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& world_point) {
  if (btRigidBody* b = Live(proxy_)) {
    b->applyForce(ToBt(force), ToBt(world_point) - b->getCenterOfMassPosition());
    b->activate();
  }
}

void RigidBody::AddImpulse(const Vec3& impulse) {
  if (btRigidBody* b = Live(proxy_)) {
    b->applyCentralImpulse(ToBt(impulse));
    b->activate();
  }
}

void RigidBody::MoveRotation(const Quat& q) {
  Transform& t = gameObject()->transform();
  // A move by game code still waiting for the next step takes the new rotation with it.
  const bool teleport_pending = proxy_ && t.version() != proxy_->written_version;
  t.set_rotation(q);
  btRigidBody* b = Live(proxy_);
  if (!b || teleport_pending) return;
  // Turned about the object's origin, where the object stays.
  const btTransform owner = proxy_->ToOwner(b->getWorldTransform());
  // The origin is kept and only the rotation replaced; storing the transform's new version next
  // marks this write as already known, so it does not count as a pending move.
  b->setWorldTransform(proxy_->FromOwner(btTransform(ToBt(t.rotation()), owner.getOrigin())));
  proxy_->written_version = t.version();
}

void RigidBody::WakeUp() {
  // Forced, because a plain activate ignores kinematic bodies.
  if (btRigidBody* b = Live(proxy_)) b->activate(true);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = Live(proxy_);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

Vec3 RigidBody::position() const {
  btRigidBody* b = Live(proxy_);
  return b ? ToVec(b->getCenterOfMassPosition())
           : gameObject()->transform().TransformPoint(centerOfMass);
}

}  // namespace zv
