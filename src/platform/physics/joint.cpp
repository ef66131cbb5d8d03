/*
 * Records where and how two bodies are held together, as one world-space frame stored in the local
 * space of both. Awake takes that frame before handing the joint to the world, and the pivot
 * methods turn the stored positions back into world space, so the gap between them shows how far
 * the joint is stretched.
 */
#include "platform/physics/joint.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

// The frame's axes in world space: x along the twist axis for a cone-twist, z along the hinge
// axis for a hinge (Bullet's conventions), the swing axis square to it.
Quat WorldFrame(JointKind kind, Vec3 axis, Vec3 swing) {
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(0, -1, 0);
  // Removes the part of swing along axis, leaving it square to the twist or hinge axis.
  swing -= axis * glm::dot(swing, axis);
  if (glm::length(swing) < 1e-4f) {
    // Swing was parallel to axis or zero, so a world axis well away from it is used: x for a
    // downward axis, z when axis is close to x.
    swing = std::abs(axis.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    swing = glm::normalize(swing - axis * glm::dot(swing, axis));
  } else {
    swing = glm::normalize(swing);
  }
  glm::mat3 m;
  if (kind == JointKind::kConeTwist) {
    m[0] = axis;
    m[2] = swing;
    // z cross x gives y, a right-handed set, which the conversion to a quaternion needs.
    m[1] = glm::cross(m[2], m[0]);
  } else {
    m[2] = axis;
    m[0] = swing;
    m[1] = glm::cross(m[2], m[0]);
  }
  return glm::normalize(glm::quat_cast(m));
}

void ToLocal(const Transform& body, const Vec3& world_p, const Quat& world_q, Vec3* p, Quat* q) {
  // Position and rotation alone, without scale; PivotOnThis and PivotOnConnected reverse exactly
  // this.
  const Quat inv = glm::inverse(body.rotation());
  *p = inv * (world_p - body.position());
  *q = glm::normalize(inv * world_q);
}

}  // namespace

void Joint::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (connectedBody) TakeRestFrame();
  if (world_) world_->AddJoint(this);
}

void Joint::OnDestroy() {
  if (world_) world_->RemoveJoint(this);
  world_ = nullptr;
}

void Joint::TakeRestFrame() {
  RigidBody* other = connectedBody.get();
  if (!other) return;
  const Transform& t = transform();
  const Vec3 pivot = t.TransformPoint(anchor);
  const Quat frame =
      WorldFrame(kind_, t.TransformDirection(axis), t.TransformDirection(swing_axis));
  // Both sides store the same pivot and frame, so the two pivots coincide at rest.
  ToLocal(t, pivot, frame, &frame_this_position_, &frame_this_rotation_);
  ToLocal(other->transform(), pivot, frame, &frame_connected_position_, &frame_connected_rotation_);
  framed_ = true;
}

Vec3 Joint::PivotOnThis() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * frame_this_position_;
}

Vec3 Joint::PivotOnConnected() const {
  RigidBody* other = connectedBody.get();
  // With no connected body the pivots are equal and the joint reads as unstretched.
  if (!other) return PivotOnThis();
  const Transform& t = other->transform();
  return t.position() + t.rotation() * frame_connected_position_;
}

}  // namespace zv
