/*
 * Ties a collider's life to the physics world and builds triangle meshes from quads. Awake
 * registers the collider and OnDestroy removes it; in between, world_ is the link through which
 * shape changes are reported. The mesh builders only append to the vertex and index lists, with
 * AddBox and AddFlat both ending in AddQuad.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_world.h"

namespace zv {

RigidBody* Collider::attachedRigidbody() const {
  // A trigger reports no body even when it sits under one.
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

void MeshCollider::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // The index of the first new corner, read before the insert. A second quad starts at 4 and adds
  // 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshCollider::AddBox(const Vec3& centre, const Vec3& size, float yaw_degrees) {
  const float yaw = glm::radians(yaw_degrees);
  // Half-extents along the turned axes: at a yaw of 90 degrees the box's x side runs along world
  // -z.
  const Vec3 ax = Vec3(std::cos(yaw), 0, -std::sin(yaw)) * (size.x * 0.5f);
  const Vec3 az = Vec3(std::sin(yaw), 0, std::cos(yaw)) * (size.z * 0.5f);
  const Vec3 ay{0, size.y * 0.5f, 0};
  const auto corner = [&](float x, float y, float z) { return centre + ax * x + ay * y + az * z; };
  const auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Wound so that (b - a) x (c - a) points away from the box.
    if (glm::dot(glm::cross(b - a, c - a), (a + c) * 0.5f - centre) < 0) std::swap(b, d);
    AddQuad(a, b, c, d);
  };
  for (float s : {-1.0f, 1.0f}) {
    face(corner(s, -1, -1), corner(s, 1, -1), corner(s, 1, 1), corner(s, -1, 1));
    face(corner(-1, -1, s), corner(1, -1, s), corner(1, 1, s), corner(-1, 1, s));
  }
  face(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1));
}

void MeshCollider::AddFlat(Vec2 min, Vec2 max, float y, float tile) {
  // Rounding up keeps tiles no larger than asked: 120 metres at tile 50 gives 3 tiles of 40. The
  // floor of 1 keeps a strip of zero width from dividing by zero.
  const int nx = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / tile)));
  const int nz = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / tile)));
  const float dx = (max.x - min.x) / static_cast<float>(nx);
  const float dz = (max.y - min.y) / static_cast<float>(nz);
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      const float x0 = min.x + dx * static_cast<float>(i), x1 = x0 + dx;
      const float z0 = min.y + dz * static_cast<float>(k), z1 = z0 + dz;
      AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }
  }
}

}  // namespace zv
