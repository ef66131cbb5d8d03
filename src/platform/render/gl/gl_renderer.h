// Draws the Graphics service's scene with OpenGL 3.3: every active camera in depth order,
// sky, fog, sun with optional shadow map, point lamps, instanced opaque meshes, sorted
// transparent meshes and particles, at the quality preset's resolution and anti-aliasing.
// Meshes are uploaded the first time they are seen. Per-frame lists keep their capacity,
// so a steady frame does not allocate.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/mesh.h"

namespace zv {

class Camera;
class Graphics;
class MeshRenderer;

struct RenderStats {
  int draw_calls = 0;
  int instances = 0;
  int64_t triangles = 0;
};

class GlRenderer {
 public:
  explicit GlRenderer(Log& log);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current GL 3.3 context.
  bool Init(gl::ProcAddressFn get_proc);
  // Renders into the window's framebuffer (0) of the given size in pixels.
  void RenderFrame(Graphics& graphics, int width, int height, float dt);
  // Forgets GPU copies of meshes nobody holds any more.
  void PurgeUnusedMeshes();
  // Reads the window's framebuffer, top row first, as RGBA.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
  const RenderStats& stats() const { return stats_; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float params[4];  // emission, lamp count
    float lamps[4];   // indices into the frame's lamps
  };
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    int bucket = -1;
    size_t renderers = 0;  // opaque renderers with this mesh at the last Prepare
  };
  struct Bucket {
    GpuMesh* mesh = nullptr;
    std::vector<Instance> items;
    float order = 0;  // opaque buckets draw nearest first: the farthest reach of its nearest item
  };
  struct Transparent {
    GpuMesh* mesh;
    Instance instance;
    float distance;
    bool additive;
  };
  struct ParticleVertex {
    float position[3];
    float uv[2];
    uint32_t color;
  };

  GpuMesh* Upload(const MeshPtr& mesh);
  // Uploads the mesh of every renderer and makes the per-frame lists as long as all of them
  // could need, so nothing coming into view makes or grows anything in a frame. Done when
  // many renderers joined since the last time (a scene loaded, a district built), not for
  // each copy spawned.
  void Prepare(Graphics& g);
  void EnsureTargets(int width, int height, int samples);
  void EnsureShadowMap(int size);
  void RenderCamera(Graphics& g, Camera& camera, int width, int height, bool main);
  // Sorts what is visible into instanced buckets (and transparent items); `lit` gives each
  // item its lamps.
  void Collect(Graphics& g, const std::vector<MeshRenderer*>& visible, const Vec3& eye, bool lit);
  void DrawBuckets(bool shadow_pass);
  void BindInstances(GpuMesh& mesh, size_t offset);
  void DrawInstances(GpuMesh& mesh, const Instance* items, size_t count);
  // Hands what was sent so far to a software rasteriser once enough has piled up (see
  // flush_triangles_); `now` hands it over whatever the amount.
  void HandOver(int64_t triangles, bool now);
  void RenderShadowMap(Graphics& g, Camera& camera, Mat4& shadow_matrix);
  void SetSceneUniforms(Graphics& g, Camera& camera, const Mat4& view_proj,
                        const Mat4& shadow_matrix, bool shadows);
  // Drawn after the opaque pass, behind it: only the pixels nothing covers.
  void DrawSky(Graphics& g, const Mat4& view_proj, const Vec3& eye);
  void DrawParticles(Graphics& g, Camera& camera, const Mat4& view_proj, float dt);

  Log& log_;
  bool ready_ = false;
  // The scene's programs without shadows, with one shadow tap and with four; scene_ is the
  // one the frame draws with.
  static constexpr int kShadowFilters = 3;
  gl::Program scene_programs_[kShadowFilters];
  gl::Program* scene_ = &scene_programs_[0];
  gl::Program shadow_, sky_, particle_;
  GLuint empty_vao_ = 0;
  GLuint instance_vbo_ = 0;
  size_t instance_capacity_ = 0;
  GLuint particle_vao_ = 0, particle_vbo_ = 0;
  size_t particle_capacity_ = 0;
  // Off-screen target for resolution scale and anti-aliasing.
  GLuint fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
  int target_w_ = 0, target_h_ = 0, target_samples_ = -1;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  int shadow_size_ = 0;

  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::vector<Bucket> buckets_;
  std::vector<int> used_buckets_;
  std::vector<Transparent> transparent_;
  std::vector<MeshRenderer*> visible_;
  std::vector<ParticleVertex> particle_vertices_;
  // The service's first joins at the last Prepare; not prepared until the first frame, nor
  // after a purge.
  uint64_t prepared_joins_ = 0;
  bool prepared_ = false;
  // A software rasteriser (llvmpipe) bins a whole scene before its threads start shading it,
  // and a scene ends only at a flush, a change of target or the swap: sent in one piece, the
  // frame's shading waits for all of its binning. Flushed every this many triangles, its
  // threads shade one part while the next is sent. 0 on a GPU, which starts at once anyway.
  int64_t flush_triangles_ = 0;
  int64_t unflushed_triangles_ = 0;
  uint32_t particle_seed_ = 12345;
  float frame_dt_ = 0;
  RenderStats stats_;
};

}  // namespace zv
