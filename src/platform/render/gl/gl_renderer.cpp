/*
 * Turns the scene into OpenGL calls, one RenderFrame at a time: it chooses a target, steps the
 * particles, draws the active cameras and blits an off-screen target to the window. A camera goes
 * through an optional shadow pass, opaque buckets, sky, blended meshes and particles, in that
 * order. Both the shadow pass and the main pass go through Collect, which refills the shared
 * bucket and transparent lists, so one pass must be drawn before the next collects. Upload keeps
 * GPU copies keyed by mesh address, and buckets point into that cache, which is why a purge drops
 * them too. Nothing is drawn until Init has succeeded, and the GL context must be current
 * throughout.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace zv {

namespace {

// Locations 0 to 2 carry the mesh's own position, normal and colour, so the per-instance
// attributes take 3 to 9.
constexpr GLuint kInstanceLocation = 3;
constexpr GLuint kInstanceAttributes = 7;  // four matrix columns, colour, params, lamps

// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument of an attribute as a byte
// offset into that buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

void Uniform(GLint loc, const Color& c) { gl::Uniform3f(loc, c.r, c.g, c.b); }
void Uniform(GLint loc, const Vec3& v) { gl::Uniform3f(loc, v.x, v.y, v.z); }
// glm stores matrices by column, as GL expects, so no transpose is asked for.
void Uniform(GLint loc, const Mat4& m) {
  gl::UniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}

// Small enough that the first part is shaded while the rest of a phone-sized frame (50-100
// thousand triangles) is sent, large enough that a scene's own set-up stays a small share.
constexpr int64_t kSoftwareFlushTriangles = 4000;

// Looks for a substring because the driver's renderer string usually carries more than the bare
// name. The match is case-sensitive.
bool IsSoftwareRasteriser(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

// Linear blend of the four channels: 0.2 and 0.6 at t = 0.5 give 0.4. `t` is not clamped, so
// values outside 0 to 1 extrapolate.
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

GlRenderer::GlRenderer(Log& log) : log_(log) {}

GlRenderer::~GlRenderer() {
  // Without a completed Init the GL entry points may not be loaded, so none may be called here.
  if (!ready_) return;
  for (auto& [key, m] : meshes_) {
    gl::DeleteVertexArrays(1, &m->vao);
    gl::DeleteBuffers(1, &m->vbo);
    gl::DeleteBuffers(1, &m->ibo);
  }
  gl::DeleteBuffers(1, &instance_vbo_);
  gl::DeleteBuffers(1, &particle_vbo_);
  gl::DeleteVertexArrays(1, &particle_vao_);
  gl::DeleteVertexArrays(1, &empty_vao_);
  // The off-screen target and the shadow map are made on first use; a zero name means that never
  // happened.
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (color_rb_) gl::DeleteRenderbuffers(1, &color_rb_);
  if (depth_rb_) gl::DeleteRenderbuffers(1, &depth_rb_);
  if (shadow_fbo_) gl::DeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_tex_) gl::DeleteTextures(1, &shadow_tex_);
}

bool GlRenderer::Init(gl::ProcAddressFn get_proc) {
  // Loading comes first because the calls below go through the entry points it fetches.
  if (const char* missing = gl::Load(get_proc)) {
    log_.Error(std::string("OpenGL entry point missing: ") + missing);
    return false;
  }
  const std::string lamps = "#define LAMPS " + std::to_string(Graphics::kMaxFrameLamps) + "\n";
  // One program per shadow filter: a software rasteriser runs both sides of a branch, so a
  // shadow lookup switched off by a uniform would still be paid for on every pixel.
  for (int taps = 0; taps < kShadowFilters; ++taps) {
    // The square of the index gives 0, 1 and 4 taps for programs 0, 1 and 2, the order
    // SetSceneUniforms picks from.
    const std::string defines = lamps + "#define SHADOW_TAPS " + std::to_string(taps * taps) + "\n";
    if (!scene_programs_[taps].Build(log_, "scene", gl::kSceneVertex, gl::kSceneFragment,
                                     defines)) {
      return false;
    }
    // A uniform is written to the program in use. The sampler's unit is kept by the program, so
    // setting it once here is enough; SetSceneUniforms binds the map to the same unit 1.
    scene_programs_[taps].Use();
    gl::Uniform1i(scene_programs_[taps].Uniform("u_shadow_map"), 1);
  }
  if (!shadow_.Build(log_, "shadow", gl::kShadowVertex, gl::kShadowFragment) ||
      !sky_.Build(log_, "sky", gl::kSkyVertex, gl::kSkyFragment) ||
      !particle_.Build(log_, "particles", gl::kParticleVertex, gl::kParticleFragment)) {
    return false;
  }
  // The core profile refuses to draw without a vertex array bound, even when no attribute is read;
  // DrawSky uses this one.
  gl::GenVertexArrays(1, &empty_vao_);
  gl::GenBuffers(1, &instance_vbo_);
  gl::GenVertexArrays(1, &particle_vao_);
  gl::GenBuffers(1, &particle_vbo_);
  gl::BindVertexArray(particle_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  gl::EnableVertexAttribArray(0);
  // The vertex array remembers which buffer was bound at this call, so DrawParticles can later
  // give particle_vbo_ new storage without repeating the set-up. Offsets follow ParticleVertex:
  // position at 0, uv at 12 (three floats), colour at 20 (two more).
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), Offset(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), Offset(12));
  gl::EnableVertexAttribArray(2);
  // The packed colour is read as four bytes and normalised, so 255 reaches the shader as 1.0.
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), Offset(20));
  gl::BindVertexArray(0);
  const std::string renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  log_.Info(std::string("OpenGL ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) +
            " on " + renderer);
  if (IsSoftwareRasteriser(renderer)) flush_triangles_ = kSoftwareFlushTriangles;
  // Set last: RenderFrame and the destructor take it as proof that the objects above exist.
  ready_ = true;
  return true;
}

// Returns the cached GPU copy while its source mesh is alive, so vertices changed after the first
// upload are not sent again. An expired source under the same key means a new mesh now lives at
// the old address: the GL names and the bucket index are kept, and the contents are replaced.
GlRenderer::GpuMesh* GlRenderer::Upload(const MeshPtr& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && !slot->source.expired()) return slot.get();
  if (!slot) {
    // Held by pointer so that the addresses kept in buckets_ and transparent_ survive a rehash of
    // the map.
    slot = std::make_unique<GpuMesh>();
    gl::GenVertexArrays(1, &slot->vao);
    gl::GenBuffers(1, &slot->vbo);
    gl::GenBuffers(1, &slot->ibo);
  }
  GpuMesh& g = *slot;
  g.source = mesh;
  g.index_count = static_cast<GLsizei>(mesh->indices.size());
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is part of the vertex array's state, so the array must already be
  // bound here, and is unbound before anything else can replace it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          Offset(offsetof(Vertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          Offset(offsetof(Vertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          Offset(offsetof(Vertex, color)));
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    gl::EnableVertexAttribArray(kInstanceLocation + i);
    // A divisor of 1 advances the attribute once per instance rather than per vertex. Where the
    // data starts changes from draw to draw, so BindInstances sets the pointers.
    gl::VertexAttribDivisor(kInstanceLocation + i, 1);
  }
  gl::BindVertexArray(0);
  return &g;
}

void GlRenderer::Prepare(Graphics& g) {
  prepared_ = true;
  prepared_joins_ = g.renderer_joins();
  // The counts are rebuilt from zero, while bucket indices from an earlier call stay valid and are
  // reused.
  for (auto& [key, m] : meshes_) m->renderers = 0;
  size_t count = 0, see_through = 0;
  g.ForEachRenderer([&](MeshRenderer* r) {
    const Material* m = r->active_material();
    if (!r->mesh || !m) return;
    ++count;
    GpuMesh* gm = Upload(r->mesh);
    // Transparent renderers need no bucket; they count towards visible_ and transparent_ alone.
    if (m->transparent()) {
      ++see_through;
      return;
    }
    if (gm->bucket < 0) {
      gm->bucket = static_cast<int>(buckets_.size());
      buckets_.push_back({gm, {}});
    }
    ++gm->renderers;
  });
  // Runs after the walk, when the counts are final. A bucket gets room for all opaque renderers of
  // its mesh, the most that can be visible at once.
  for (Bucket& b : buckets_) b.items.reserve(b.mesh->renderers);
  used_buckets_.reserve(buckets_.size());
  visible_.reserve(count);
  transparent_.reserve(see_through);
}

// Buckets hold raw pointers to cached meshes, so erasing a mesh would leave them dangling. All
// buckets are therefore dropped, and clearing prepared_ makes the next frame build them again.
void GlRenderer::PurgeUnusedMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->source.expired()) {
      gl::DeleteVertexArrays(1, &it->second->vao);
      gl::DeleteBuffers(1, &it->second->vbo);
      gl::DeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      // An old index would send Collect past the end of the emptied buckets_.
      it->second->bucket = -1;
      ++it;
    }
  }
  buckets_.clear();
  used_buckets_.clear();
  prepared_ = false;
}

#ifdef __EMSCRIPTEN__
// WebGL 2 blits a multisampled target only into a window of the same format, and the page's
// canvas has no alpha channel.
constexpr GLenum kTargetColorFormat = GL_RGB8;
#else
constexpr GLenum kTargetColorFormat = GL_RGBA8;
#endif

// Reallocates storage only when size or sample count changes, keeping the same GL names. Zero
// samples gives plain single-sampled storage, used when only the resolution is scaled. A
// reallocation leaves fbo_ bound, so the caller binds its target afterwards.
void GlRenderer::EnsureTargets(int w, int h, int samples) {
  if (fbo_ && w == target_w_ && h == target_h_ && samples == target_samples_) return;
  if (!fbo_) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(1, &color_rb_);
    gl::GenRenderbuffers(1, &depth_rb_);
  }
  gl::BindRenderbuffer(GL_RENDERBUFFER, color_rb_);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kTargetColorFormat, w, h);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log_.Warn("off-screen target incomplete; drawing straight to the window");
  }
  target_w_ = w;
  target_h_ = h;
  target_samples_ = samples;
}

// Creates the depth texture, or resizes it under the same name. It leaves the shadow framebuffer
// bound when it does any work.
void GlRenderer::EnsureShadowMap(int size) {
  if (shadow_tex_ && size == shadow_size_) return;
  if (!shadow_tex_) {
    gl::GenTextures(1, &shadow_tex_);
    gl::GenFramebuffers(1, &shadow_fbo_);
  }
  gl::BindTexture(GL_TEXTURE_2D, shadow_tex_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Turns a lookup into a comparison: the result is 1 where the reference depth is no greater than
  // the stored one. With linear filtering, the results of neighbouring texels can be blended.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has depth but no colour attachment, so its draw and read buffers are set to
  // none. This is state of the framebuffer itself and needs setting once.
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  shadow_size_ = size;
}

void GlRenderer::RenderFrame(Graphics& g, int width, int height, float dt) {
  if (!ready_ || width <= 0 || height <= 0) return;
  stats_ = {};
  frame_dt_ = dt;
  // New copies share their templates' meshes, and pooled ones shown again are no newcomers; a
  // walk over every renderer is worth it only after a crowd of new renderers.
  constexpr uint64_t kPrepareAfterJoins = 64;
  // Prepared at 200 joins, the lists are built again once the counter reaches 264.
  if (!prepared_ || g.renderer_joins() - prepared_joins_ >= kPrepareAfterJoins) Prepare(g);
  const QualityPreset& q = g.quality();
  const int samples = q.msaa_samples;
  // GL resolves a multisampled target only between rectangles of equal size, so anti-aliasing
  // excludes resolution scaling.
  const float scale = samples > 0 ? 1.0f : RenderScale(q, width, height);
  const bool offscreen = samples > 0 || scale < 0.999f;
  // The cast truncates: a width of 1280 at 0.75 gives 960, while 1 at 0.5 would give 0, hence the
  // floor of one pixel.
  const int tw = offscreen ? std::max(1, static_cast<int>(width * scale)) : width;
  const int th = offscreen ? std::max(1, static_cast<int>(height * scale)) : height;
  if (offscreen) {
    EnsureTargets(tw, th, samples);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen ? fbo_ : 0);
  // A clear obeys the scissor rectangle and the depth mask, so both are reset before the whole
  // target is cleared.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, tw, th);
  const Color& fog = g.settings().fog_color;
  gl::ClearColor(fog.r, fog.g, fog.b, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (ParticleSystem* p : g.particle_systems()) {
    // Stepped once per frame, outside the camera loop, so that a second camera does not make
    // particles run twice as fast.
    if (p->IsActiveAndEnabled()) p->Simulate(dt, particle_seed_);
  }
  bool main = true;
  for (Camera* c : g.ActiveCameras()) {
    // The first perspective camera counts as the main one and is the one that may get a shadow
    // map; orthographic cameras do not use up that place.
    RenderCamera(g, *c, tw, th, main && !c->orthographic);
    if (!c->orthographic) main = false;
  }
  gl::Disable(GL_SCISSOR_TEST);
  if (offscreen) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal widths mean a pixel-for-pixel copy, where nearest filtering is exact; a scaled target
    // is smoothed.
    gl::BlitFramebuffer(0, 0, tw, th, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        tw == width ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  gl::Viewport(0, 0, width, height);
  gl::BindVertexArray(0);
}

void GlRenderer::Collect(Graphics& g, const std::vector<MeshRenderer*>& visible, const Vec3& eye,
                         bool lit) {
  // Clears just the buckets filled by the previous call. Their vectors keep capacity, so refilling
  // them need not allocate.
  for (int b : used_buckets_) buckets_[static_cast<size_t>(b)].items.clear();
  used_buckets_.clear();
  transparent_.clear();
  for (MeshRenderer* r : visible) {
    const Material* m = r->active_material();
    GpuMesh* gm = Upload(r->mesh);
    Instance inst;
    std::memcpy(inst.model, glm::value_ptr(r->WorldMatrix()), sizeof(inst.model));
    inst.color[0] = m->color.r;
    inst.color[1] = m->color.g;
    inst.color[2] = m->color.b;
    inst.color[3] = m->color.a;
    inst.params[0] = m->emission;
    inst.params[1] = inst.params[2] = inst.params[3] = 0;
    inst.lamps[0] = inst.lamps[1] = inst.lamps[2] = inst.lamps[3] = 0;
    if (lit) {
      const std::span<const uint8_t> lamps = g.LampsOf(*r);
      // The second parameter is the lamp count. An instance has four lamp slots, so LampsOf must
      // not return more than four indices.
      inst.params[1] = static_cast<float>(lamps.size());
      for (size_t i = 0; i < lamps.size(); ++i) inst.lamps[i] = lamps[i];
    }
    const Vec4 sphere = r->WorldSphere();
    const float distance = glm::length(Vec3(sphere) - eye);
    if (m->transparent()) {
      // Kept one by one with their distance, since RenderCamera must sort them across meshes. The
      // shadow pass collects them too but draws only buckets.
      transparent_.push_back({gm, inst, distance, m->blend == Material::Blend::kAdditive});
      continue;
    }
    if (gm->bucket < 0) {
      gm->bucket = static_cast<int>(buckets_.size());
      buckets_.push_back({gm, {}});
    }
    Bucket& bucket = buckets_[static_cast<size_t>(gm->bucket)];
    // Large sheets (the ground, long roads) reach far and go last, under what stands on them.
    const float order = distance + sphere.w;
    // The first item replaces the order left from an earlier pass; without that, the minimum below
    // could keep a stale, smaller value.
    if (bucket.items.empty()) {
      used_buckets_.push_back(gm->bucket);
      bucket.order = order;
    }
    bucket.order = std::min(bucket.order, order);
    bucket.items.push_back(inst);
  }
}

// Expects BindInstances to have pointed the mesh's attributes at these instances. Shadow draws are
// counted in the statistics as well: 36 indices times 10 instances add 120 triangles.
void GlRenderer::DrawInstances(GpuMesh& mesh, const Instance* items, size_t count) {
  (void)items;
  gl::BindVertexArray(mesh.vao);
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
  ++stats_.draw_calls;
  stats_.instances += static_cast<int>(count);
  const int64_t triangles =
      static_cast<int64_t>(mesh.index_count / 3) * static_cast<int64_t>(count);
  stats_.triangles += triangles;
  HandOver(triangles, false);
}

// Adds up triangles until the threshold is met. With 4000, three draws of 1500 flush after the
// third, and the count restarts at 0, not at the 500 left over.
void GlRenderer::HandOver(int64_t triangles, bool now) {
  if (flush_triangles_ <= 0) return;
  unflushed_triangles_ += triangles;
  if (!now && unflushed_triangles_ < flush_triangles_) return;
  gl::Flush();
  unflushed_triangles_ = 0;
}

// GL 3.3 has no draw call with a base instance, so the pointers themselves are moved to where a
// bucket starts. instance_vbo_ must be bound to GL_ARRAY_BUFFER, because the pointers attach to
// whatever is bound there. A matrix takes four attributes of 16 bytes, so column 2 starts at 32.
void GlRenderer::BindInstances(GpuMesh& mesh, size_t offset) {
  gl::BindVertexArray(mesh.vao);
  for (GLuint i = 0; i < 4; ++i) {
    gl::VertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            Offset(offset + i * 16));
  }
  gl::VertexAttribPointer(kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(offset + offsetof(Instance, color)));
  gl::VertexAttribPointer(kInstanceLocation + 5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(offset + offsetof(Instance, params)));
  gl::VertexAttribPointer(kInstanceLocation + 6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(offset + offsetof(Instance, lamps)));
}

// Packs the used buckets back to back into instance_vbo_ and draws each with one instanced call.
// The shadow pass skips the sort, as it has no costly shading to save.
void GlRenderer::DrawBuckets(bool shadow_pass) {
  size_t total = 0;
  for (int b : used_buckets_) total += buckets_[static_cast<size_t>(b)].items.size();
  if (total == 0) return;
  if (!shadow_pass) {
    // Nearest first, so what lies behind fails the depth test before it is shaded.
    std::sort(used_buckets_.begin(), used_buckets_.end(), [this](int a, int b) {
      return buckets_[static_cast<size_t>(a)].order < buckets_[static_cast<size_t>(b)].order;
    });
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // At least doubles when it grows: from 200, a need of 300 gives 400 and a need of 1000 gives
  // 1000.
  if (total > instance_capacity_) instance_capacity_ = std::max(total, instance_capacity_ * 2);
  // Asking for fresh storage with no data lets the driver keep the old block for draws still
  // pending, such as the shadow pass, instead of waiting for them.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  size_t offset = 0;
  for (int b : used_buckets_) {
    Bucket& bucket = buckets_[static_cast<size_t>(b)];
    const size_t bytes = bucket.items.size() * sizeof(Instance);
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(bytes), bucket.items.data());
    BindInstances(*bucket.mesh, offset);
    DrawInstances(*bucket.mesh, bucket.items.data(), bucket.items.size());
    // An Instance is 28 floats, 112 bytes, so after a bucket of three the next one starts at byte
    // 336.
    offset += bytes;
  }
}

void GlRenderer::RenderShadowMap(Graphics& g, Camera& camera, Mat4& shadow_matrix) {
  // Asked before the map is made: making it binds its own framebuffer.
  GLint previous_fbo = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
  const int size = g.quality().shadow_map_size;
  EnsureShadowMap(size);
  const Vec3 eye = camera.transform().position();
  const Mat4 light = g.ShadowClip(camera);
  // visible_ and the buckets are borrowed from the main pass; RenderCamera fills them again
  // afterwards.
  visible_.clear();
  g.CullShadowCasters(light, camera, visible_);
  Collect(g, visible_, eye, false);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  // The map is written here: it must not stay bound for sampling (WebGL refuses the draw).
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, size, size);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  // With culling off, faces turned either way cast a shadow, so open or thin meshes do too.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
  // themselves through rounding.
  gl::PolygonOffset(2.0f, 4.0f);
  shadow_.Use();
  Uniform(shadow_.Uniform("u_view_proj"), light);
  DrawBuckets(true);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  // The map is shaded while the view that samples it is sent.
  HandOver(0, true);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
  // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth. The scale applies
  // first: -1 becomes -0.5, then 0; 1 becomes 0.5, then 1.
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  shadow_matrix = bias * light;
}

void GlRenderer::SetSceneUniforms(Graphics& g, Camera& camera, const Mat4& view_proj,
                                  const Mat4& shadow_matrix, bool shadows) {
  const RenderSettings& s = g.settings();
  const Vec3 eye = camera.transform().position();
  // Uniforms belong to a program, so after this choice the whole set is sent again; values given
  // to another variant do not carry over.
  scene_ = &scene_programs_[!shadows ? 0 : g.quality().soft_shadows ? 2 : 1];
  scene_->Use();
  Uniform(scene_->Uniform("u_view_proj"), view_proj);
  Uniform(scene_->Uniform("u_shadow_matrix"), shadow_matrix);
  Uniform(scene_->Uniform("u_eye"), eye);
  Uniform(scene_->Uniform("u_sun_dir"), g.SunDirection());
  Uniform(scene_->Uniform("u_sun_color"), g.SunColor());
  Uniform(scene_->Uniform("u_ambient_sky"), s.ambient_light);
  Uniform(scene_->Uniform("u_ambient_ground"), s.ambient_ground);
  Uniform(scene_->Uniform("u_fog_color"), camera.orthographic ? camera.background : s.fog_color);
  const float draw = g.quality().draw_distance;
  if (camera.orthographic) {
    // Puts the fog range so far out that an orthographic view is not fogged.
    gl::Uniform2f(scene_->Uniform("u_fog"), 1e6f, 2e6f);
  } else {
    // Fog ends just short of the nearer limit, hiding the cut: a far clip of 500 with a draw
    // distance of 300 and a start share of 0.5 gives fog from 150 to 294.
    const float end = std::min(camera.far_clip, draw);
    gl::Uniform2f(scene_->Uniform("u_fog"), end * s.fog_start_share, end * 0.98f);
  }
  // About a texel and a half of the map in metres: the lookup's step off the surface.
  gl::Uniform1f(
      scene_->Uniform("u_shadow_normal_offset"),
      shadows ? 1.5f * 2.0f * Graphics::ShadowRadius(g.quality()) / static_cast<float>(shadow_size_)
              : 0.0f);
  // shadow_size_ is still 0 if no map was ever made, so the division is done only with shadows on.
  gl::Uniform1f(scene_->Uniform("u_shadow_texel"),
                shadows ? 0.75f / static_cast<float>(shadow_size_) : 0.0f);
  // The frame's lamps; each item picks its own among them.
  const std::vector<Light*>& lamps = g.frame_lamps();
  Vec4 pos[Graphics::kMaxFrameLamps];
  Vec4 col[Graphics::kMaxFrameLamps];
  // Orthographic views send no lamps; Collect gives their items a lamp count of 0 to match. The
  // arrays above hold kMaxFrameLamps entries, which bounds frame_lamps().
  const int count = camera.orthographic ? 0 : static_cast<int>(lamps.size());
  for (int i = 0; i < count; ++i) {
    const Light* l = lamps[static_cast<size_t>(i)];
    // Position and range share one vector; the floor keeps the range above zero.
    pos[i] = Vec4(l->transform().position(), std::max(l->range, 0.01f));
    col[i] =
        Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1);
  }
  if (count > 0) {
    gl::Uniform4fv(scene_->Uniform("u_lamp_pos"), count, glm::value_ptr(pos[0]));
    gl::Uniform4fv(scene_->Uniform("u_lamp_color"), count, glm::value_ptr(col[0]));
  }
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadows ? shadow_tex_ : 0);
  gl::ActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawSky(Graphics& g, const Mat4& view_proj, const Vec3& eye) {
  const RenderSettings& s = g.settings();
  // At the far plane: it passes only where the cleared depth is left.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  sky_.Use();
  // The inverse takes screen positions back to world space, so the sky needs no geometry of its
  // own.
  Uniform(sky_.Uniform("u_inv_view_proj"), glm::inverse(view_proj));
  Uniform(sky_.Uniform("u_eye"), eye);
  Uniform(sky_.Uniform("u_zenith"), s.sky_zenith);
  Uniform(sky_.Uniform("u_horizon"), s.sky_horizon);
  Uniform(sky_.Uniform("u_sun_dir"), g.SunDirection());
  gl::BindVertexArray(empty_vao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  // Depth writes must be back on, or later depth clears would have no effect. Culling and the
  // program stay changed; RenderCamera restores them.
  gl::DepthMask(GL_TRUE);
}

// Builds camera-facing quads for the live particles in one buffer, alpha-blended styles first and
// flames second, so that two draws with different blending are enough.
void GlRenderer::DrawParticles(Graphics& g, Camera& camera, const Mat4& view_proj, float) {
  particle_vertices_.clear();
  const Vec3 right = camera.transform().right();
  const Vec3 up = camera.transform().up();
  const Vec3 eye = camera.transform().position();
  const float draw = g.quality().draw_distance;
  size_t additive_start = 0;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) additive_start = particle_vertices_.size();
    for (ParticleSystem* p : g.particle_systems()) {
      if (!p->IsActiveAndEnabled() || !p->has_live_particles()) continue;
      // Pass 0 takes what is not a flame and pass 1 the flames; additive_start marks the boundary
      // between them in vertices.
      if ((p->style == ParticleSystem::Style::kFlame) != (pass == 1)) continue;
      if (!camera.SeesLayer(p->gameObject()->layer())) continue;
      // Measured to the system's position, so a system is drawn or skipped as a whole.
      if (glm::length(p->transform().position() - eye) > draw) continue;
      for (const auto& q : p->particles()) {
        const float t = q.age / q.lifetime;
        const Color c = Mix(p->start_color, p->end_color, t);
        // Adds the system's growth to the particle's own size: 0.5 with a system going from 0.4 to
        // 1.0 is 0.8 at half its life. The result is half the quad's width, since corners lie
        // `size` either side of the centre.
        const float size = q.size + (p->end_size - p->start_size) * t;
        const uint32_t packed = PackColor(c);
        const Vec3 r = right * size, u = up * size;
        const Vec3 corners[4] = {q.position - r - u, q.position + r - u, q.position + r + u,
                                 q.position - r + u};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles share the diagonal from corner 0 to corner 2, making six vertices per
        // particle.
        for (int i : {0, 1, 2, 0, 2, 3}) {
          particle_vertices_.push_back(
              {{corners[i].x, corners[i].y, corners[i].z}, {uvs[i][0], uvs[i][1]}, packed});
        }
      }
    }
  }
  if (particle_vertices_.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  if (particle_vertices_.size() > particle_capacity_) {
    particle_capacity_ = std::max(particle_vertices_.size(), particle_capacity_ * 2);
  }
  gl::BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particle_capacity_ * sizeof(ParticleVertex)), nullptr,
                 GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(particle_vertices_.size() * sizeof(ParticleVertex)),
                    particle_vertices_.data());
  particle_.Use();
  Uniform(particle_.Uniform("u_view_proj"), view_proj);
  gl::BindVertexArray(particle_vao_);
  gl::Enable(GL_BLEND);
  // Particles are still tested against opaque depth but write none, so they do not cut holes in
  // one another.
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  if (additive_start > 0) {
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(additive_start));
    ++stats_.draw_calls;
  }
  if (particle_vertices_.size() > additive_start) {
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(additive_start),
                   static_cast<GLsizei>(particle_vertices_.size() - additive_start));
    ++stats_.draw_calls;
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GlRenderer::RenderCamera(Graphics& g, Camera& camera, int tw, int th, bool main) {
  // The viewport is in fractions of the target: x = 0.5 and z = 0.5 on 1280 pixels start at 640
  // and span 640.
  const int vx = static_cast<int>(camera.viewport.x * tw);
  const int vy = static_cast<int>(camera.viewport.y * th);
  const int vw = std::max(1, static_cast<int>(camera.viewport.z * tw));
  const int vh = std::max(1, static_cast<int>(camera.viewport.w * th));
  const float draw = g.quality().draw_distance;
  const Mat4 view_proj =
      camera.ProjectionMatrix(static_cast<float>(vw) / vh, draw) * camera.ViewMatrix();
  const Vec3 eye = camera.transform().position();

  Mat4 shadow_matrix(1.0f);
  const bool shadows = main && g.quality().shadow_map_size > 0;
  // Must come before the viewport, scissor and lists are set up, because it changes all of them.
  if (shadows) RenderShadowMap(g, camera, shadow_matrix);

  gl::Viewport(vx, vy, vw, vh);
  // A clear ignores the viewport, so the scissor keeps it from wiping what other cameras drew.
  gl::Scissor(vx, vy, vw, vh);
  gl::Enable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  const bool sky = camera.clear_to_sky && !camera.orthographic;
  gl::ClearColor(camera.background.r, camera.background.g, camera.background.b, 1);
  // With a sky the colour need not be cleared, as DrawSky fills the pixels that opaque meshes left
  // open.
  gl::Clear(GL_DEPTH_BUFFER_BIT | (sky ? 0 : GL_COLOR_BUFFER_BIT));

  visible_.clear();
  g.Cull(camera, visible_);
  const bool lit = !camera.orthographic;
  // Gathered before Collect, which stores indices into this lamp list in the instances.
  if (lit) g.GatherLamps(camera, draw * 0.5f);
  Collect(g, visible_, eye, lit);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);  // engine faces wind the other way once z is mirrored
  SetSceneUniforms(g, camera, view_proj, shadow_matrix, shadows);
  DrawBuckets(false);
  if (sky) {
    DrawSky(g, view_proj, eye);
    gl::Enable(GL_CULL_FACE);
    // DrawSky left its own program in use; the transparent meshes below need the scene's, whose
    // uniforms are still set.
    scene_->Use();
  }

  if (!transparent_.empty()) {
    // Farthest first, because blending lays each surface over what is already there.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    // Bound again because DrawBuckets returns early when nothing opaque is visible, leaving some
    // other buffer bound.
    gl::BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    if (transparent_.size() > instance_capacity_) instance_capacity_ = transparent_.size();
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)),
                   nullptr, GL_STREAM_DRAW);
    // One draw per item: distance order can interleave meshes and blend modes, so they cannot be
    // batched by mesh.
    for (size_t i = 0; i < transparent_.size(); ++i) {
      Transparent& t = transparent_[i];
      const size_t offset = i * sizeof(Instance);
      gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), sizeof(Instance),
                        &t.instance);
      gl::BlendFunc(GL_SRC_ALPHA, t.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      BindInstances(*t.mesh, offset);
      DrawInstances(*t.mesh, &t.instance, 1);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }
  if (!camera.orthographic) DrawParticles(g, camera, view_proj, frame_dt_);
  gl::Disable(GL_CULL_FACE);
}

// Reads the back buffer, so it belongs after RenderFrame and before the swap, which may leave that
// buffer undefined.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::ReadBuffer(GL_BACK);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // GL returns the bottom row first, so rows are swapped in pairs. With a height of 5, rows 0 and
  // 4 and rows 1 and 3 trade places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace zv
