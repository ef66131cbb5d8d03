#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"

namespace zv {

Material& MeshRenderer::material() {
  if (!instanced_) {
    shared_material = std::make_shared<Material>(shared_material ? *shared_material : Material{});
    instanced_ = true;
  }
  return *shared_material;
}

const Mat4& MeshRenderer::WorldMatrix() {
  if (is_static) {
    if (!matrix_cached_) world_ = transform().local_to_world();
    matrix_cached_ = true;
    return world_;
  }
  // A moving renderer keeps its matrix while nothing on its chain moved: most of them (props
  // that can be knocked over, traffic lights) stand still most of the time.
  const uint64_t stamp = transform().chain_version();
  if (!matrix_cached_ || stamp != matrix_stamp_) {
    world_ = transform().local_to_world();
    matrix_stamp_ = stamp;
    matrix_cached_ = true;
  }
  return world_;
}

Vec4 MeshRenderer::WorldSphere() {
  if (!mesh) return {0, 0, 0, -1};
  const Mat4& m = WorldMatrix();
  const Bounds& b = mesh->bounds();
  const Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
  const Vec3 e = b.extents();
  const float sx = glm::length(Vec3(m[0])), sy = glm::length(Vec3(m[1])),
              sz = glm::length(Vec3(m[2]));
  const float r = glm::length(Vec3(e.x * sx, e.y * sy, e.z * sz));
  return {c, r};
}

bool MeshRenderer::isVisible() const {
  // Asking caches the world matrix of a static renderer, which no caller can tell apart.
  return graphics_ && graphics_->Sees(const_cast<MeshRenderer&>(*this));
}

void MeshRenderer::Awake() {
  graphics_ = engine().service<Graphics>();
  if (graphics_ && IsActiveAndEnabled()) graphics_->Register(this);
}

void MeshRenderer::OnActiveAndEnabledChanged() {
  if (!graphics_) return;
  if (IsActiveAndEnabled())
    graphics_->Register(this);
  else
    graphics_->Unregister(this);
}

void MeshRenderer::OnDestroy() {
  if (graphics_) graphics_->Unregister(this);
  graphics_ = nullptr;
}

}  // namespace zv
