/*
 * Turns a collider's settings into a Bullet shape and works out where that shape goes. Scale is
 * baked into the shape's dimensions, so the poses carry only rotation and position. A null shape
 * means there is nothing to build, and the caller leaves that collider out. Mesh data goes into
 * the proxy passed in, since Bullet keeps reading it from there.
 */
#include "platform/physics/physics_shapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace zv {

namespace {

std::unique_ptr<btCollisionShape> MakeMesh(const MeshCollider& m, const Vec3& scale,
                                           PhysicsProxy& p) {
  if (m.vertices.empty() || m.indices.size() < 3) return nullptr;
  p.mesh_vertices.clear();
  for (const Vec3& v : m.vertices) {
    p.mesh_vertices.insert(p.mesh_vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
  }
  // Integer division drops an unfinished last triangle: 8 indices give 8 / 3 * 3 = 6, two
  // triangles.
  p.mesh_indices.assign(m.indices.begin(), m.indices.begin() + (m.indices.size() / 3) * 3);
  // Bullet keeps bare pointers into both vectors, so neither may change while the shape lives.
  p.mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(p.mesh_indices.size() / 3), p.mesh_indices.data(), 3 * sizeof(int),
      static_cast<int>(m.vertices.size()), p.mesh_vertices.data(), 3 * sizeof(btScalar));
  return std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale_in,
                                            PhysicsProxy& p) {
  const Vec3 scale = glm::abs(scale_in);
  // A sphere must stay round, so it takes the largest axis: scale (1, 3, 2) gives 3.
  const float uniform = std::max({scale.x, scale.y, scale.z});
  switch (c.shape()) {
    case ColliderShape::kBox: {
      const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f;
      if (half.x <= 0 || half.y <= 0 || half.z <= 0) return nullptr;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Thin boxes (kerbs) keep a margin smaller than themselves.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      return box;
    }
    case ColliderShape::kSphere: {
      const float r = static_cast<const SphereCollider&>(c).radius * uniform;
      return r > 0 ? std::make_unique<btSphereShape>(r) : nullptr;
    }
    case ColliderShape::kCapsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const float r = cap.radius * std::max(scale.x, scale.z);
      // Bullet's height runs between the centres of the round ends: height 2 with radius 0.5
      // leaves 1. A capsule shorter than two radii gets 0, a plain sphere.
      const float h = std::max(cap.height * scale.y - 2 * r, 0.0f);
      return r > 0 ? std::make_unique<btCapsuleShape>(r, h) : nullptr;
    }
    case ColliderShape::kMesh:
      return MakeMesh(static_cast<const MeshCollider&>(c), scale, p);
  }
  return nullptr;
}

btTransform WorldPose(const Collider& c) {
  const Transform& t = c.gameObject()->transform();
  const Vec3 origin = t.TransformPoint(c.center);
  return btTransform(ToBt(t.rotation()), ToBt(origin));
}

btTransform LocalPose(const Collider& c, const GameObject& frame) {
  const Transform& f = frame.transform();
  btTransform frame_pose(ToBt(f.rotation()), ToBt(f.position()));
  // Frame pose times the result gives back the world pose: unrotated, a frame at x = 5 and a
  // collider at x = 7 give x = 2.
  return frame_pose.inverse() * WorldPose(c);
}

}  // namespace zv
