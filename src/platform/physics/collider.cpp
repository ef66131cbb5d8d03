#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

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

void MeshCollider::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshCollider::AddFlat(Vec2 min, Vec2 max, float y, float tile) {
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
