// Position, rotation and scale of a scene object relative to its parent, and the world
// values derived from the parent chain. World values are computed on demand.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace zv {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  Vec3 local_euler_angles() const { return QuatToEuler(local_rotation_); }
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    Touch();
  }
  void set_local_rotation(const Quat& q) {
    local_rotation_ = glm::normalize(q);
    Touch();
  }
  void set_local_euler_angles(const Vec3& e) { set_local_rotation(EulerToQuat(e)); }
  void set_local_scale(const Vec3& s) {
    local_scale_ = s;
    Touch();
  }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler_angles() const { return QuatToEuler(rotation()); }
  Vec3 lossy_scale() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  void set_euler_angles(const Vec3& e) { set_rotation(EulerToQuat(e)); }

  Vec3 forward() const { return rotation() * kVecForward; }
  Vec3 right() const { return rotation() * kVecRight; }
  Vec3 up() const { return rotation() * kVecUp; }

  Mat4 local_to_world() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  void LookAt(const Vec3& world_target);
  void Rotate(const Vec3& euler_degrees);  // about the object's own axes

  // Changed by every write, so services that mirror the transform (physics) see moves. Each
  // write takes the next number of one counter shared by all transforms (they live on the
  // game thread), so the largest version along a chain says when any of it last changed.
  uint64_t version() const { return version_; }
  // The largest version from this transform up to its root: it changes whenever the world
  // pose may have (a move or a new parent anywhere above), so a world pose can be cached.
  uint64_t chain_version() const;

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Scene;
  void Touch() {
    version_ = ++last_version_;
    if (watched_) NoteChanged();
  }
  static inline uint64_t last_version_ = 0;
  void NoteChanged();
  // World position, rotation and (lossy) scale at once, in one walk up the chain.
  void WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;

  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1, 1, 1};
  uint64_t version_ = 0;
  bool watched_ = false;  // see GameObject::Watch
};

}  // namespace zv
