#include "platform/render/graphics.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/small_stable_sort.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace zv {

namespace {
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}
}  // namespace

void Graphics::SetQualityLevel(int level) {
  quality_ = &QualityPresetFor(level);
  engine_.log().Info(std::string("graphics quality ") + quality_->name);
}

void Graphics::Register(MeshRenderer* r) {
  r->registered_at_ = renderers_.size();
  renderers_.push_back(r);
}

void Graphics::Unregister(MeshRenderer* r) {
  const size_t i = r->registered_at_;
  if (i >= renderers_.size() || renderers_[i] != r) return;
  renderers_[i] = renderers_.back();
  renderers_[i]->registered_at_ = i;
  renderers_.pop_back();
}
void Graphics::Unregister(Camera* c) {
  Remove(cameras_, c);
  Remove(active_cameras_, c);
}
void Graphics::Unregister(Light* l) { Remove(lights_, l); }
void Graphics::Unregister(ParticleSystem* p) { Remove(particles_, p); }

const std::vector<Camera*>& Graphics::ActiveCameras() {
  active_cameras_.clear();
  for (Camera* c : cameras_) {
    if (c->IsActiveAndEnabled()) active_cameras_.push_back(c);
  }
  SmallStableSort(active_cameras_.begin(), active_cameras_.end(),
                  [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return active_cameras_;
}

float Graphics::Aspect(const Camera& camera) const {
  const DeviceInfo& d = engine_.device();
  const float w = static_cast<float>(std::max(d.screen_width, 1)) * camera.viewport.z;
  const float h = static_cast<float>(std::max(d.screen_height, 1)) * camera.viewport.w;
  return h > 0 ? w / h : 1.0f;
}

void Graphics::Cull(Camera& camera, std::vector<MeshRenderer*>& out) {
  const float draw = quality_->draw_distance;
  const Mat4 clip = camera.ProjectionMatrix(Aspect(camera), draw) * camera.ViewMatrix();
  const Frustum frustum(clip);
  const Vec3 eye = camera.transform().position();
  for (MeshRenderer* r : renderers_) {
    if (!r->mesh || !r->shared_material || !r->enabled()) continue;
    GameObject* o = r->gameObject();
    if (!camera.SeesLayer(o->layer()) || !o->activeInHierarchy()) continue;
    const Vec4 s = r->WorldSphere();
    if (!camera.orthographic) {
      const float limit = camera.CullDistance(o->layer(), draw) + s.w;
      const Vec3 d = Vec3(s) - eye;
      if (glm::dot(d, d) > limit * limit) continue;
    }
    if (frustum.Intersects(s)) out.push_back(r);
  }
}

Vec3 Graphics::SunDirection() const {
  const Light* sun = nullptr;
  for (const Light* l : lights_) {
    if (l->type == Light::Type::kDirectional && l->IsActiveAndEnabled() &&
        (!sun || l->intensity > sun->intensity)) {
      sun = l;
    }
  }
  return sun ? sun->transform().forward() : glm::normalize(settings_.default_sun_direction);
}

Color Graphics::SunColor() const {
  const Light* sun = nullptr;
  for (const Light* l : lights_) {
    if (l->type == Light::Type::kDirectional && l->IsActiveAndEnabled() &&
        (!sun || l->intensity > sun->intensity)) {
      sun = l;
    }
  }
  if (!sun) return settings_.default_sun_color;
  return {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
          sun->color.b * sun->intensity, 1};
}

void Graphics::EnsureVisibility() {
  if (visibility_frame_ == engine_.time().frame) return;
  visibility_frame_ = engine_.time().frame;
  UpdateVisibility();
}

void Graphics::UpdateVisibility() {
  for (MeshRenderer* r : renderers_) r->set_visible(false);
  for (Camera* c : ActiveCameras()) {
    scratch_.clear();
    Cull(*c, scratch_);
    for (MeshRenderer* r : scratch_) r->set_visible(true);
  }
}

}  // namespace zv
