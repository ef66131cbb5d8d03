// Culling the city for one frame: the main camera's view and the shadow pass's light volume,
// as the renderer asks for them, through the static renderers' grid; beside it the same tests
// made on every renderer one by one (how culling worked before the grid). Then the same with
// the city's static renderers copied three times beside it (four times the renderers over
// four times the ground): the grid's cost must grow far less than the renderer count.
//
// Prints `cull_grid_us`, `cull_linear_us`, their ratio, and `cull_ratio_4x_city_vs_city`
// (goals: under 200 us, and under 2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "../support/headless_city.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct City : bench::HeadlessCity {
  zv::Graphics* graphics = nullptr;
  zv::Camera* camera = nullptr;
  std::vector<zv::MeshRenderer*> all;  // every renderer, for the one-by-one baseline

  explicit City(int copies) {
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);
    graphics = engine->service<zv::Graphics>();
    graphics->SetQualityLevel(3);  // shadows on, the longest draw distance
    for (zv::Camera* c : graphics->ActiveCameras()) {
      if (!c->orthographic) {
        camera = c;
        break;
      }
    }
    Collect();
    if (copies > 1) Copy(copies);
  }

  void Collect() {
    all.clear();
    for (zv::GameObject* o : engine->scene().objects()) {
      for (auto& c : o->components()) {
        if (auto* r = dynamic_cast<zv::MeshRenderer*>(c.get())) all.push_back(r);
      }
    }
  }

  // Copies of every static renderer, side by side with the city: a city `copies` times as big.
  void Copy(int copies) {
    zv::Vec3 lo(1e30f), hi(-1e30f);
    std::vector<zv::MeshRenderer*> statics;
    for (zv::MeshRenderer* r : all) {
      if (!r->is_static || !r->mesh) continue;
      statics.push_back(r);
      const zv::Vec3 p = r->transform().position();
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const zv::Vec3 size = hi - lo;
    zv::Scene& scene = engine->scene();
    zv::Scene::BuildScope scope(scene);
    for (int k = 1; k < copies; ++k) {
      const zv::Vec3 shift((k & 1) ? size.x : 0, 0, (k & 2) ? size.z : 0);
      for (zv::MeshRenderer* r : statics) {
        zv::GameObject* o = scene.CreateObject("copy");
        o->set_layer(r->gameObject()->layer());
        o->transform().set_position(r->transform().position() + shift);
        o->transform().set_rotation(r->transform().rotation());
        o->transform().set_local_scale(r->transform().lossy_scale());
        auto* copy = o->AddComponent<zv::MeshRenderer>();
        copy->mesh = r->mesh;
        copy->shared_material = r->shared_material;
        copy->cast_shadows = r->cast_shadows;
        copy->is_static = true;
      }
    }
  }
};

// One frame's culling through the service: camera and shadow volume.
size_t CullGrid(City& c, std::vector<zv::MeshRenderer*>& out) {
  out.clear();
  c.graphics->Cull(*c.camera, out);
  c.graphics->CullShadowCasters(c.graphics->ShadowClip(*c.camera), *c.camera, out);
  return out.size();
}

// The same two culls, testing every renderer in turn.
size_t CullLinear(City& c, std::vector<zv::MeshRenderer*>& out) {
  out.clear();
  zv::Camera& cam = *c.camera;
  const float draw = c.graphics->quality().draw_distance;
  const zv::Mat4 clip = cam.ProjectionMatrix(c.graphics->Aspect(cam), draw) * cam.ViewMatrix();
  const zv::Frustum view(clip), light(c.graphics->ShadowClip(cam));
  const zv::Vec3 eye = cam.transform().position();
  for (zv::MeshRenderer* r : c.all) {
    if (!r->mesh || !r->shared_material || !r->enabled()) continue;
    zv::GameObject* o = r->gameObject();
    if (!cam.SeesLayer(o->layer()) || !o->activeInHierarchy()) continue;
    const zv::Vec4 s = r->WorldSphere();
    const float limit = cam.CullDistance(o->layer(), draw) + s.w;
    const zv::Vec3 d = zv::Vec3(s) - eye;
    if (glm::dot(d, d) <= limit * limit && view.Intersects(s)) out.push_back(r);
  }
  for (zv::MeshRenderer* r : c.all) {
    if (!r->mesh || !r->cast_shadows || !r->shared_material || !r->enabled()) continue;
    if (r->active_material()->transparent()) continue;
    zv::GameObject* o = r->gameObject();
    if (!cam.SeesLayer(o->layer()) || !o->activeInHierarchy()) continue;
    if (light.Intersects(r->WorldSphere())) out.push_back(r);
  }
  return out.size();
}

template <class Fn>
double MedianMicros(Fn fn) {
  std::vector<double> times;
  for (int i = 0; i < 300; ++i) {
    const auto t0 = Clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  City city(1);
  if (!city.camera) {
    std::printf("no camera in the city\n");
    return 1;
  }
  std::vector<zv::MeshRenderer*> out;
  out.reserve(65536);
  const size_t found_grid = CullGrid(city, out);
  const size_t found_linear = CullLinear(city, out);
  const double grid = MedianMicros([&] { CullGrid(city, out); });
  const double linear = MedianMicros([&] { CullLinear(city, out); });
  City big(4);
  big.Collect();
  const double grid4 = MedianMicros([&] { CullGrid(big, out); });
  const double linear4 = MedianMicros([&] { CullLinear(big, out); });
  std::printf("city: %zu renderers, %zu drawn or casting (one by one: %zu)\n", city.all.size(),
              found_grid, found_linear);
  std::printf("4x city: %zu renderers\n", big.all.size());
  std::printf("cull_grid_us = %.1f\ncull_linear_us = %.1f\ncull_ratio_grid_vs_linear = %.2f\n",
              grid, linear, grid / linear);
  std::printf("cull_grid_4x_us = %.1f\ncull_linear_4x_us = %.1f\n", grid4, linear4);
  std::printf("cull_ratio_4x_city_vs_city = %.2f\n", grid4 / grid);
  return 0;
}
