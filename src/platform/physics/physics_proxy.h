// Internal to the physics module and the car kit: what Bullet holds for one body or one
// static collider, and conversions between the engine's and Bullet's math types.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

class Collider;
class GameObject;
class RigidBody;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct PhysicsProxy {
  RigidBody* body = nullptr;         // set for a body; null for a static or trigger
  std::vector<Collider*> colliders;  // a static or trigger proxy has exactly one
  std::vector<Collider*> built;      // the colliders the current shape was built from
  GameObject* owner = nullptr;       // the body's object, or the collider's
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<int> mesh_indices;
  std::vector<btScalar> mesh_vertices;
  bool trigger = false;
  bool in_world = false;
  bool dirty = true;
  bool live = false;
  bool queued = false;    // a static or trigger proxy waiting in the world's sync queue
  size_t body_index = 0;  // a body's place in the world's list of bodies
  int layer = 0;
  int body_id = 0;                   // shared by a body and the triggers under it
  int joints = 0;                    // constraints at work on this body
  int depth = 0;                     // the owner's parents: bodies write back parents first
  uint64_t written_version = ~0ull;  // transform version after our last write
  uint64_t pose_stamp = ~0ull;       // sum of the transform versions up the parent chain
  btVector3 pre_step_velocity{0, 0, 0};
  btVector3 centre_of_mass{0, 0, 0};  // a body's, in its owner's frame (unscaled axes)

  // A body's Bullet pose from its owner's pose, and back.
  btTransform FromOwner(const btTransform& owner_pose) const {
    return btTransform(owner_pose.getBasis(), owner_pose * centre_of_mass);
  }
  btTransform ToOwner(const btTransform& body_pose) const {
    return btTransform(body_pose.getBasis(), body_pose * -centre_of_mass);
  }

  btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

}  // namespace zv
