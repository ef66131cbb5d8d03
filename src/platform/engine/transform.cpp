/*
 * Derives world values from the local position, rotation and scale, and turns world values back
 * into local ones, walking the parent pointers on each request. Full poses come from WorldPose,
 * which the point conversions and the matrix share, while rotation and scale on their own recurse
 * upward. The world setters convert through the parent and end in the local setters, whose Touch
 * takes a new version number and reports watched objects to the scene.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace zv {

namespace {
const Transform* ParentTransform(GameObject* parent) {
  return parent ? &parent->transform() : nullptr;
}
}  // namespace

void Transform::NoteChanged() { owner_->scene().NoteChanged(*owner_); }

void Transform::WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
  // The chain is composed from its root down in one pass: the same arithmetic, in the same
  // order, as each level asking its parent (which costs the square of the depth).
  constexpr int kMaxChain = 32;
  const Transform* chain[kMaxChain];
  int n = 0;
  const Transform* above = this;
  while (above && n < kMaxChain) {
    chain[n++] = above;
    above = ParentTransform(above->parent_);
  }
  if (above) {
    // At depth 40, the array holds the 32 nearest levels, this call poses the 33rd, whose own
    // chain of 8 fits, and the loop below applies the 32.
    above->WorldPose(position, rotation, scale);  // deeper than the chain holds
  } else {
    const Transform* root = chain[--n];
    position = root->local_position_;
    rotation = root->local_rotation_;
    scale = root->local_scale_;
  }
  while (n > 0) {
    const Transform* t = chain[--n];
    // Position goes first because it needs the parent's rotation and scale, which the next two
    // lines overwrite. Under an unrotated parent at x = 10 with scale 2, a local x of 1 gives 12.
    position = position + rotation * (scale * t->local_position_);
    rotation = rotation * t->local_rotation_;
    scale = scale * t->local_scale_;
  }
}

uint64_t Transform::chain_version() const {
  uint64_t latest = version_;
  for (const Transform* t = ParentTransform(parent_); t; t = ParentTransform(t->parent_)) {
    latest = std::max(latest, t->version_);
  }
  return latest;
}

Vec3 Transform::position() const {
  const Transform* p = ParentTransform(parent_);
  return p ? p->TransformPoint(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  const Transform* p = ParentTransform(parent_);
  return p ? p->rotation() * local_rotation_ : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  const Transform* p = ParentTransform(parent_);
  return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  return p + r * (s * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  const Vec3 unrotated = glm::inverse(r) * (world - p);
  // An axis scaled to 0 has no inverse, so its coordinate becomes 0 instead of infinity or NaN.
  return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
          s.z != 0 ? unrotated.z / s.z : 0};
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = ParentTransform(parent_);
  set_local_position(p ? p->InverseTransformPoint(world) : world);
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = ParentTransform(parent_);
  set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

Mat4 Transform::local_to_world() const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  Mat4 m = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r);
  return glm::scale(m, s);
}

void Transform::LookAt(const Vec3& world_target) {
  const Vec3 d = world_target - position();
  if (glm::length(d) < 1e-6f) return;
  const Vec3 f = glm::normalize(d);
  // The sign is flipped, so a target straight up (f.y = 1) gives a pitch of -90. The clamp keeps
  // rounding from pushing the argument outside asin's domain.
  const float pitch = glm::degrees(std::asin(Clamp(-f.y, -1.0f, 1.0f)));
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  set_rotation(EulerToQuat({pitch, yaw, 0}));
}

void Transform::Rotate(const Vec3& euler_degrees) {
  set_local_rotation(local_rotation_ * EulerToQuat(euler_degrees));
}

}  // namespace zv
