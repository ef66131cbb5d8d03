// The Graphics service: what is drawn and how, independent of any GPU. It knows every
// renderer (static ones in a grid of cells, so a view looks only at what is near it; moving
// ones on a list), camera, light and particle system of the scene, holds the environment (ambient
// light, sun, fog, sky) and the quality preset, and after the cameras have moved each frame
// works out which renderers a camera sees, so isVisible() answers in headless runs too.
// The GL renderer draws from the same lists.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/frustum.h"
#include "platform/render/quality.h"
#include "platform/render/renderer_grid.h"

namespace zv {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

struct RenderSettings {
  Color ambient_light{0.42f, 0.46f, 0.55f, 1};   // from the sky above
  Color ambient_ground{0.30f, 0.27f, 0.22f, 1};  // bounced from below
  Color sky_zenith{0.23f, 0.47f, 0.85f, 1};
  Color sky_horizon{0.72f, 0.83f, 0.93f, 1};
  Color fog_color{0.72f, 0.83f, 0.93f, 1};
  float fog_start_share = 0.45f;  // fog starts at this share of the draw distance
  // Used when the scene has no directional light.
  Vec3 default_sun_direction{-0.45f, -0.75f, 0.48f};
  Color default_sun_color{1.0f, 0.95f, 0.85f, 1};
};

class Graphics : public EngineService {
 public:
  explicit Graphics(Engine& engine) : engine_(engine) {}

  // Quality: 1 low .. 3 high; out-of-range levels are clamped.
  void SetQualityLevel(int level);
  int quality_level() const { return quality_->level; }
  const QualityPreset& quality() const { return *quality_; }

  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }

  // Renderers join and leave in constant time (a list's last entry takes the place of one
  // that leaves). A static renderer joins the grid at the first cull after it woke, when its
  // world place is final.
  void Register(MeshRenderer* r);
  void Register(Camera* c) { cameras_.push_back(c); }
  void Register(Light* l);
  void Register(ParticleSystem* p) { particles_.push_back(p); }
  void Unregister(MeshRenderer* r);
  void Unregister(Camera* c);
  void Unregister(Light* l);
  void Unregister(ParticleSystem* p);

  size_t renderer_count() const { return joining_.size() + moving_.size() + statics_.size(); }
  // Counts the renderers registered for the first time (not those shown again after being
  // hidden: pooled copies, coins back), so a drawer can tell how many new ones joined since it
  // last looked.
  uint64_t renderer_joins() const { return renderer_joins_; }
  // Calls `visit(renderer)` for every registered renderer, in no particular order.
  template <class Visit>
  void ForEachRenderer(Visit visit) const {
    for (MeshRenderer* r : joining_) visit(r);
    for (MeshRenderer* r : moving_) visit(r);
    statics_.ForEach(visit);
  }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particle_systems() const { return particles_; }

  // Enabled cameras on active objects, in drawing order (depth, then creation).
  const std::vector<Camera*>& ActiveCameras();
  // The aspect ratio a camera's viewport has on the current screen.
  float Aspect(const Camera& camera) const;
  // Appends the renderers `camera` sees to `out` (active, in its mask, within its layer's
  // cull distance and inside its view).
  void Cull(Camera& camera, std::vector<MeshRenderer*>& out);
  // The sun's clip volume for the shadow map: a box along the sun's rays over the ground
  // ahead of the camera.
  Mat4 ShadowClip(const Camera& camera) const;
  // Half the width in metres of the ground the shadow map covers under `quality`.
  static float ShadowRadius(const QualityPreset& quality);
  // Appends the opaque shadow casters inside the light's clip volume that `camera` draws.
  void CullShadowCasters(const Mat4& light_clip, Camera& camera, std::vector<MeshRenderer*>& out);
  // Point lamps. Each frame the lamps that may light what `camera` sees are gathered (on,
  // within `reach` metres of the eye and in view), nearest the eye first, at most
  // kMaxFrameLamps; each renderer is then lit only by those of them whose range reaches its
  // bounding sphere, at most MeshRenderer::kMaxObjectLamps. Static renderers are found from
  // the grid, once for each place and range of a lamp.
  static constexpr int kMaxFrameLamps = 32;
  void GatherLamps(Camera& camera, float reach);
  const std::vector<Light*>& frame_lamps() const { return frame_lamps_; }
  // Indices into frame_lamps() of the lamps that reach `r`, nearest the eye first; valid until
  // the next GatherLamps.
  std::span<const uint8_t> LampsOf(MeshRenderer& r);

  // The sun: direction the light travels and its colour (the brightest directional light,
  // found once a frame among the directional lights).
  Vec3 SunDirection() const;
  Color SunColor() const;

  // Whether an active camera sees `r` (what Cull would give it), the cameras taken as they
  // stand when game logic first asks in a frame. Each question tests that one renderer: game
  // logic asks about a few renderers now and then, and culling the whole scene for them
  // would cost a frame's worth in a headless city full of pickups and pedestrians.
  bool Sees(MeshRenderer& r);
  // Lighting changed by a scene (an interior's dim ambient) goes with it.
  void SceneUnloading(Engine&) override { settings_ = RenderSettings{}; }

 private:
  // Static renderers that woke since the last cull take their places in the grid.
  void PlaceJoining();
  void AddTo(std::vector<MeshRenderer*>& list, MeshRenderer* r);
  void RemoveFrom(std::vector<MeshRenderer*>& list, MeshRenderer* r);
  // Calls `visit` for each renderer that may lie inside `clip`'s volume.
  template <class Visit>
  void ForEachIn(const Mat4& clip, const Frustum& frustum, Visit visit);
  const Light* Sun() const;
  // The static renderers `lamp` reaches, worked out again when it moved or the grid changed.
  const std::vector<MeshRenderer*>& Reach(Light& lamp, const Vec4& sphere);

  Engine& engine_;
  const QualityPreset* quality_ = &QualityPresetFor(1);
  RenderSettings settings_;
  uint64_t renderer_joins_ = 0;
  std::vector<MeshRenderer*> joining_;
  std::vector<MeshRenderer*> moving_;
  RendererGrid statics_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Camera*> active_cameras_;
  std::vector<MeshRenderer*> scratch_;
  std::vector<Light*> directional_;
  std::vector<Light*> point_lights_;
  std::vector<Light*> frame_lamps_;
  std::vector<Vec4> frame_lamp_spheres_;
  std::vector<float> lamp_distances_;
  uint64_t lamp_stamp_ = 1;
  mutable const Light* sun_ = nullptr;
  mutable uint64_t sun_frame_ = ~uint64_t{0};
  // The active cameras' views as of the frame's first visibility question.
  struct View {
    Camera* camera;
    Frustum frustum;
    Vec3 eye;
  };
  std::vector<View> views_;
  uint64_t visibility_frame_ = ~uint64_t{0};
};

}  // namespace zv
