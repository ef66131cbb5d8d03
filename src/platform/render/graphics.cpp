/*
 * Tracks the scene's renderers, cameras and lights, and works out what a view or the sun's shadow
 * volume contains and which lamps reach a renderer. A renderer's kept_ tag names the container
 * that holds it: static ones wait in joining_ until PlaceJoining moves them to the grid, the rest
 * sit in moving_. Cull and CullShadowCasters take candidates from ForEachIn and apply their own
 * tests, while Sees runs Cull's test on a single renderer. Sun, views and lamp lists are cached by
 * frame number or stamp, and unregistering a camera or light resets what may point to it.
 * GatherLamps has to run before LampsOf, whose indices refer to its lists.
 */
#include "platform/render/graphics.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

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
  // Keeps the order of the remaining items, which ActiveCameras and Sun use to settle ties; an
  // absent item changes nothing.
  std::erase(list, item);
}
}  // namespace

void Graphics::SetQualityLevel(int level) {
  quality_ = &QualityPresetFor(level);
  engine_.log().Info(std::string("graphics quality ") + quality_->name);
}

void Graphics::AddTo(std::vector<MeshRenderer*>& list, MeshRenderer* r) {
  r->registered_at_ = list.size();
  list.push_back(r);
}

void Graphics::RemoveFrom(std::vector<MeshRenderer*>& list, MeshRenderer* r) {
  const size_t i = r->registered_at_;
  // The last entry fills the gap and learns its new index: removing index 1 of five moves entry 4
  // to 1. If r is itself last, this is a harmless self-assignment before the pop.
  list[i] = list.back();
  list[i]->registered_at_ = i;
  list.pop_back();
}

void Graphics::Register(MeshRenderer* r) {
  // Awake and OnActiveAndEnabledChanged both register, so a second call must not list the renderer
  // twice.
  if (r->kept_ != MeshRenderer::Kept::kNowhere) return;
  if (!r->joined_before_) {
    r->joined_before_ = true;
    ++renderer_joins_;
  }
  if (r->is_static) {
    r->kept_ = MeshRenderer::Kept::kJoining;
    AddTo(joining_, r);
  } else {
    r->kept_ = MeshRenderer::Kept::kMoving;
    AddTo(moving_, r);
  }
}

void Graphics::Unregister(MeshRenderer* r) {
  // registered_at_ is an index into the list kept_ names; using it on the other list would evict
  // an unrelated renderer.
  switch (r->kept_) {
    case MeshRenderer::Kept::kJoining:
      RemoveFrom(joining_, r);
      break;
    case MeshRenderer::Kept::kMoving:
      RemoveFrom(moving_, r);
      break;
    case MeshRenderer::Kept::kGrid:
      statics_.Remove(r);
      break;
    case MeshRenderer::Kept::kNowhere:
      break;
  }
  r->kept_ = MeshRenderer::Kept::kNowhere;
}

void Graphics::PlaceJoining() {
  for (MeshRenderer* r : joining_) {
    if (r->is_static && r->mesh) {
      r->kept_ = MeshRenderer::Kept::kGrid;
      // WorldSphere caches the static world matrix here, so later transform changes no longer
      // reach it.
      statics_.Insert(r, r->WorldSphere());
    } else {
      // Unflagged since it woke, or no mesh yet: culled one by one like moving ones.
      r->kept_ = MeshRenderer::Kept::kMoving;
      // Overwrites registered_at_ while joining_ is still being walked, which is fine because
      // joining_ is then cleared whole rather than entry by entry.
      AddTo(moving_, r);
    }
  }
  joining_.clear();
}

void Graphics::Unregister(Camera* c) {
  Remove(cameras_, c);
  Remove(active_cameras_, c);
  visibility_frame_ = ~uint64_t{0};  // the frame's views may hold it
}
void Graphics::Register(Light* l) {
  lights_.push_back(l);
  if (l->type == Light::Type::kDirectional) directional_.push_back(l);
  sun_frame_ = ~uint64_t{0};
}

void Graphics::Unregister(Light* l) {
  Remove(lights_, l);
  Remove(directional_, l);
  if (std::find(frame_lamps_.begin(), frame_lamps_.end(), l) != frame_lamps_.end()) {
    // The frame's lists index the lamps: they go stale together.
    frame_lamps_.clear();
    frame_lamp_spheres_.clear();
    lamp_distances_.clear();
    // Expires the lamp indices stored in renderers, so LampsOf returns none until the next
    // GatherLamps.
    ++lamp_stamp_;
  }
  l->reach_.clear();
  l->reach_version_ = 0;
  // Makes the next Sun() search again instead of returning a pointer to the departed light.
  sun_frame_ = ~uint64_t{0};
}
void Graphics::Unregister(ParticleSystem* p) { Remove(particles_, p); }

// The returned list is a member refilled by each call, including the one inside Sees, so a held
// reference changes with it.
const std::vector<Camera*>& Graphics::ActiveCameras() {
  active_cameras_.clear();
  for (Camera* c : cameras_) {
    if (c->IsActiveAndEnabled()) active_cameras_.push_back(c);
  }
  // Stability keeps registration order among equal depths: depths 0, -1, 0 draw as second, first,
  // third.
  SmallStableSort(active_cameras_.begin(), active_cameras_.end(),
                  [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return active_cameras_;
}

float Graphics::Aspect(const Camera& camera) const {
  const DeviceInfo& d = engine_.device();
  // The viewport's z and w scale the screen size: 1920x1080 with z 0.5 and w 1 gives 960/1080,
  // about 0.89. A zero screen size counts as 1, and a viewport without height yields 1.
  const float w = static_cast<float>(std::max(d.screen_width, 1)) * camera.viewport.z;
  const float h = static_cast<float>(std::max(d.screen_height, 1)) * camera.viewport.w;
  return h > 0 ? w / h : 1.0f;
}

namespace {
// The world box around a clip volume: its eight corners through the inverse matrix.
void ClipBox(const Mat4& clip, Vec3& lo, Vec3& hi) {
  const Mat4 inv = glm::inverse(clip);
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner's signs, so i = 5 is (1, -1, 1); dividing by w afterwards
    // undoes the perspective.
    const Vec4 c = inv * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    const Vec3 p = Vec3(c) / c.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}
}  // namespace

template <class Visit>
void Graphics::ForEachIn(const Mat4& clip, const Frustum& frustum, Visit visit) {
  // Must precede the query, or static renderers that have just woken would be missed.
  PlaceJoining();
  Vec3 lo, hi;
  ClipBox(clip, lo, hi);
  statics_.Query(lo, hi, frustum, visit);
  // Moving renderers come untested, so each visitor does its own frustum check.
  for (size_t i = 0; i < moving_.size(); ++i) visit(moving_[i]);
}

namespace {
// What a camera's view and its layers' cull distances let through, for one renderer.
bool InView(const Camera& camera, const Frustum& frustum, const Vec3& eye, float draw,
            MeshRenderer& r) {
  if (!r.mesh || !r.shared_material || !r.enabled()) return false;
  GameObject* o = r.gameObject();
  if (!camera.SeesLayer(o->layer()) || !o->activeInHierarchy()) return false;
  const Vec4 s = r.WorldSphere();
  if (!camera.orthographic) {
    // Adding the radius measures to the sphere's near edge: with a limit of 100 and radius 5, a
    // renderer stays until its centre is 105 away.
    const float limit = camera.CullDistance(o->layer(), draw) + s.w;
    const Vec3 d = Vec3(s) - eye;
    if (glm::dot(d, d) > limit * limit) return false;
  }
  return frustum.Intersects(s);
}
}  // namespace

void Graphics::Cull(Camera& camera, std::vector<MeshRenderer*>& out) {
  const float draw = quality_->draw_distance;
  const Mat4 clip = camera.ProjectionMatrix(Aspect(camera), draw) * camera.ViewMatrix();
  const Frustum frustum(clip);
  const Vec3 eye = camera.transform().position();
  ForEachIn(clip, frustum, [&](MeshRenderer* r) {
    if (InView(camera, frustum, eye, draw, *r)) out.push_back(r);
  });
}

void Graphics::CullShadowCasters(const Mat4& light_clip, Camera& camera,
                                 std::vector<MeshRenderer*>& out) {
  // No test against the camera's own view or distance: an object outside the picture can still
  // throw a shadow into it.
  const Frustum frustum(light_clip);
  ForEachIn(light_clip, frustum, [&](MeshRenderer* r) {
    if (!r->mesh || !r->cast_shadows || !r->shared_material || !r->enabled()) return;
    if (r->active_material()->transparent()) return;
    GameObject* o = r->gameObject();
    if (!camera.SeesLayer(o->layer()) || !o->activeInHierarchy()) return;
    if (frustum.Intersects(r->WorldSphere())) out.push_back(r);
  });
}

float Graphics::ShadowRadius(const QualityPreset& quality) {
  // A 2048 map spreads 180 m over its width, about 9 cm a texel; a 1024 map spreads 140 m, about
  // 14 cm.
  return quality.shadow_map_size >= 2048 ? 90.0f : 70.0f;
}

Mat4 Graphics::ShadowClip(const Camera& camera) const {
  const Vec3 eye = camera.transform().position();
  Vec3 fwd = camera.transform().forward();
  fwd.y = 0;
  // Looking straight up or down leaves almost no horizontal direction; normalizing it could divide
  // by zero, so the centre then stays practically at the eye.
  if (glm::length(fwd) > 1e-3f) fwd = glm::normalize(fwd);
  const float radius = ShadowRadius(*quality_);
  // With radius 90 the centre lies 54 m ahead, so under an overhead sun the box runs from 36 m
  // behind the eye to 144 m ahead.
  const Vec3 center = eye + fwd * (radius * 0.6f);
  const Vec3 sun = SunDirection();
  // lookAt breaks down when the view direction is parallel to up, as with a sun near the zenith.
  const Vec3 up = std::abs(sun.y) > 0.99f ? kVecForward : kVecUp;
  const Mat4 view = glm::lookAt(center - sun * 300.0f, center, up);
  // The centre is 300 m from the light's eye point, so depth runs from 299 m before it to 400 m
  // beyond.
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 700.0f);
  return proj * view;
}

const Light* Graphics::Sun() const {
  if (sun_frame_ == engine_.time().frame) return sun_;
  sun_frame_ = engine_.time().frame;
  sun_ = nullptr;
  for (const Light* l : directional_) {
    // The type is tested again because it can change after registration; on equal intensity the
    // light registered first wins.
    if (l->type == Light::Type::kDirectional && l->IsActiveAndEnabled() &&
        (!sun_ || l->intensity > sun_->intensity)) {
      sun_ = l;
    }
  }
  return sun_;
}

Vec3 Graphics::SunDirection() const {
  const Light* sun = Sun();
  return sun ? sun->transform().forward() : glm::normalize(settings_.default_sun_direction);
}

Color Graphics::SunColor() const {
  const Light* sun = Sun();
  if (!sun) return settings_.default_sun_color;
  return {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
          sun->color.b * sun->intensity, 1};
}

bool Graphics::Sees(MeshRenderer& r) {
  if (visibility_frame_ != engine_.time().frame) {
    visibility_frame_ = engine_.time().frame;
    views_.clear();
    const float draw = quality_->draw_distance;
    for (Camera* c : ActiveCameras()) {
      const Mat4 clip = c->ProjectionMatrix(Aspect(*c), draw) * c->ViewMatrix();
      views_.push_back({c, Frustum(clip), c->transform().position()});
    }
  }
  // A static renderer takes its grid place (and caches its world matrix) as a cull would.
  if (r.kept_ == MeshRenderer::Kept::kJoining) PlaceJoining();
  // Frustum and eye are the frame's snapshot, but layer mask and cull distances are read from the
  // camera as it is now.
  for (const View& v : views_) {
    if (InView(*v.camera, v.frustum, v.eye, quality_->draw_distance, r)) return true;
  }
  return false;
}

}  // namespace zv

namespace zv {

namespace {
bool SpheresTouch(const Vec4& a, const Vec4& b) {
  const Vec3 d = Vec3(a) - Vec3(b);
  const float r = a.w + b.w;
  return glm::dot(d, d) < r * r;
}
}  // namespace

const std::vector<MeshRenderer*>& Graphics::Reach(Light& lamp, const Vec4& sphere) {
  // The sphere holds place and range, so a change in either misses the cache. reach_ holds bare
  // pointers and relies on the grid's version changing whenever a renderer leaves.
  if (lamp.reach_version_ == statics_.version() && lamp.reach_sphere_ == sphere) {
    return lamp.reach_;
  }
  lamp.reach_.clear();
  lamp.reach_sphere_ = sphere;
  lamp.reach_version_ = statics_.version();
  const Vec3 c(sphere);
  // The box also takes in corners outside the sphere, which SpheresTouch weeds out.
  statics_.QueryBox(c - Vec3(sphere.w), c + Vec3(sphere.w), [&](MeshRenderer* r) {
    if (SpheresTouch(r->WorldSphere(), sphere)) lamp.reach_.push_back(r);
  });
  return lamp.reach_;
}

void Graphics::GatherLamps(Camera& camera, float reach) {
  // A new stamp outdates every renderer's lamp list at once, without visiting them.
  ++lamp_stamp_;
  frame_lamps_.clear();
  frame_lamp_spheres_.clear();
  lamp_distances_.clear();
  if (camera.orthographic) return;
  PlaceJoining();
  const Vec3 eye = camera.transform().position();
  const Frustum frustum(camera.ProjectionMatrix(Aspect(camera), quality_->draw_distance) *
                        camera.ViewMatrix());
  // Nearest first, kept to the cap by insertion: the list is short.
  for (Light* l : lights_) {
    if (l->type != Light::Type::kPoint || l->range <= 0 || !l->IsActiveAndEnabled()) continue;
    const Vec4 sphere(l->transform().position(), l->range);
    // Distance to the edge of the lamp's light, negative inside it: a lamp 30 m away with range 10
    // counts as 20.
    const float d = glm::length(Vec3(sphere) - eye) - sphere.w;
    if (d > reach || !frustum.Intersects(sphere)) continue;
    size_t at = lamp_distances_.size();
    if (at == kMaxFrameLamps) {
      if (d >= lamp_distances_.back()) continue;
      frame_lamps_.pop_back();
      frame_lamp_spheres_.pop_back();
      lamp_distances_.pop_back();
      --at;
    }
    while (at > 0 && lamp_distances_[at - 1] > d) --at;
    // Equal distances go after those already listed: 5 into 2, 5, 9 lands at index 2. All three
    // lists take the same index to stay parallel.
    frame_lamps_.insert(frame_lamps_.begin() + static_cast<std::ptrdiff_t>(at), l);
    frame_lamp_spheres_.insert(frame_lamp_spheres_.begin() + static_cast<std::ptrdiff_t>(at),
                               sphere);
    lamp_distances_.insert(lamp_distances_.begin() + static_cast<std::ptrdiff_t>(at), d);
  }
  // Static renderers take their lamps from each lamp's reach, nearest lamp first.
  for (size_t i = 0; i < frame_lamps_.size(); ++i) {
    for (MeshRenderer* r : Reach(*frame_lamps_[i], frame_lamp_spheres_[i])) {
      if (r->lamp_stamp_ != lamp_stamp_) {
        r->lamp_stamp_ = lamp_stamp_;
        r->lamp_count_ = 0;
      }
      // Lamps come nearest first, so a full list already holds the nearest ones.
      if (r->lamp_count_ < MeshRenderer::kMaxObjectLamps) {
        r->lamps_[r->lamp_count_++] = static_cast<uint8_t>(i);
      }
    }
  }
}

std::span<const uint8_t> Graphics::LampsOf(MeshRenderer& r) {
  // A grid renderer with an old stamp was reached by no lamp, so it gets an empty list without
  // testing.
  if (r.lamp_stamp_ != lamp_stamp_) {
    r.lamp_stamp_ = lamp_stamp_;
    r.lamp_count_ = 0;
    // Not in the grid: tested against the frame's lamps here, when it is drawn.
    if (r.kept_ != MeshRenderer::Kept::kGrid && !frame_lamps_.empty()) {
      const Vec4 s = r.WorldSphere();
      for (size_t i = 0; i < frame_lamps_.size(); ++i) {
        if (r.lamp_count_ == MeshRenderer::kMaxObjectLamps) break;
        if (SpheresTouch(s, frame_lamp_spheres_[i]))
          r.lamps_[r.lamp_count_++] = static_cast<uint8_t>(i);
      }
    }
  }
  // The span points into the renderer itself, and a moving renderer keeps this answer until the
  // stamp changes, even if it moves meanwhile.
  return {r.lamps_, r.lamp_count_};
}

}  // namespace zv
