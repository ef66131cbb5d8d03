/*
 * Draws two ImGui draw lists into the framebuffer that is bound when Present is called, keeping
 * part of the second list as a texture from call to call. Present sets the render state, draws the
 * world list directly, then refreshes the changed box of the kept texture, lays its covered boxes
 * over the target and finally draws the geometry that belongs on top. Ready makes the GL objects
 * on first use and Resize fits the texture to the framebuffer. The flags valid_ and failed_ carry
 * state between calls: whether the texture can be reused, and whether drawing has to do without
 * it. All of it needs a current GL context.
 */
#include "platform/ui/ui_picture.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"

namespace zv {

namespace {

// ImGui's own vertex format and shading: texture times vertex colour.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_pos, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";
// The same for geometry that samples only the atlas's white texel (plain shapes): the colour
// is the vertex colour, and a software rasteriser fills a full-screen fade at about half the
// cost without the texture fetch.
constexpr const char* kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// ImGui can be built with 16-bit or 32-bit indices, and the type given to DrawElements must match
// the width stored in the buffers.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// A vertex array with its vertex and index buffers. There is no destructor, so the GL names live
// until Destroy is called, which Gpu does for its three meshes.
struct Mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizeiptr vertex_capacity = 0, index_capacity = 0;
  // Starts at a value no real offset takes, so the PointAt(0) in Create is not skipped as already
  // done.
  unsigned int pointed_at = ~0u;  // the first vertex the attributes read from

  void Create() {
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    gl::GenBuffers(1, &ibo);
    // Bound before the index buffer because a vertex array records its element buffer binding;
    // later, binding the vertex array alone brings the index buffer back.
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    for (GLuint a = 0; a < 3; ++a) gl::EnableVertexAttribArray(a);
    PointAt(0);
  }
  void Destroy() {
    if (vao) gl::DeleteVertexArrays(1, &vao);
    if (vbo) gl::DeleteBuffers(1, &vbo);
    if (ibo) gl::DeleteBuffers(1, &ibo);
  }
  // A list past 64k vertices draws its later commands from a vertex offset; GL ES has no
  // base-vertex draw, so the attributes are pointed there instead.
  void PointAt(unsigned int first_vertex) {
    if (pointed_at == first_vertex) return;
    pointed_at = first_vertex;
    // Attribute pointers are byte offsets: with ImGui's default 20-byte vertex, first vertex 1000
    // gives a base of 20000.
    const size_t base = first_vertex * sizeof(ImDrawVert);
    const auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            at(offsetof(ImDrawVert, pos)));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            at(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes; GL_TRUE maps 0..255 to 0..1 for the shader.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                            at(offsetof(ImDrawVert, col)));
  }
  // The buffers are sized for all the bytes; only those from `vertex_from` and `index_from`
  // on are written, in their place.
  void Upload(const void* vertices, size_t vertex_bytes, const void* indices, size_t index_bytes,
              size_t vertex_from = 0, size_t index_from = 0) {
    // Must come before any index buffer call: the element binding belongs to the bound vertex
    // array, so the data would otherwise go into another mesh's buffer.
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto vb = static_cast<GLsizeiptr>(vertex_bytes);
    const auto ib = static_cast<GLsizeiptr>(index_bytes);
    // Capacity only grows, so a smaller list reuses the storage. Growing discards the old
    // contents, which is harmless as long as nothing before the written part is drawn.
    if (vb > vertex_capacity) {
      vertex_capacity = vb;
      gl::BufferData(GL_ARRAY_BUFFER, vb, nullptr, GL_STREAM_DRAW);
    }
    if (ib > index_capacity) {
      index_capacity = ib;
      gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, ib, nullptr, GL_STREAM_DRAW);
    }
    const auto* v = static_cast<const unsigned char*>(vertices);
    const auto* i = static_cast<const unsigned char*>(indices);
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertex_from),
                      static_cast<GLsizeiptr>(vertex_bytes - vertex_from), v + vertex_from);
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(index_from),
                      static_cast<GLsizeiptr>(index_bytes - index_from), i + index_from);
  }
  // What `list` holds from `from` on (all of it by default); the commands past `from` read
  // nothing before it.
  void Upload(const ImDrawList& list, UiListEnd from = {}) {
    // Counts become bytes here: from {100, 150}, with 20-byte vertices and 2-byte indices, skips
    // 2000 and 300 bytes.
    Upload(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
           list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
           static_cast<size_t>(from.vertices) * sizeof(ImDrawVert),
           static_cast<size_t>(from.indices) * sizeof(ImDrawIdx));
  }
};

// A layout-pixel box as whole framebuffer pixels (partly covered pixels included).
struct PixelBox {
  // Origin top left, y down; x1 and y1 are exclusive, so x1 <= x0 or y1 <= y0 means empty.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// True when every vertex of `list` from `first_vertex` on reads the atlas's white texel and
// every command past `first_index` draws from the atlas: that geometry is plain colour.
bool PlainColour(const ImDrawList& list, int first_vertex, unsigned int first_index) {
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const ImVec2 white = atlas->TexUvWhitePixel;
  for (int v = first_vertex; v < list.VtxBuffer.Size; ++v) {
    const ImVec2 uv = list.VtxBuffer[v].uv;
    if (uv.x != white.x || uv.y != white.y) return false;
  }
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    // Commands that end at or before first_index belong to the kept part and do not count; one
    // that straddles it is still checked.
    if (cmd.IdxOffset + cmd.ElemCount <= first_index || cmd.ElemCount == 0) continue;
    if (cmd.UserCallback || cmd.TextureId != atlas->TexID) return false;
  }
  return true;
}

// Rounds outwards so no half-covered edge keeps old colour: at scale 1.5, 11 to 21 becomes 16 to
// 32. A box wholly off the screen clamps to an empty one.
PixelBox ToPixels(const UiBox& b, float scale, int fb_w, int fb_h) {
  return {std::clamp(static_cast<int>(std::floor(b.x0 * scale)), 0, fb_w),
          std::clamp(static_cast<int>(std::floor(b.y0 * scale)), 0, fb_h),
          std::clamp(static_cast<int>(std::ceil(b.x1 * scale)), 0, fb_w),
          std::clamp(static_cast<int>(std::ceil(b.y1 * scale)), 0, fb_h)};
}

}  // namespace

struct UiPicture::Gpu {
  gl::Program program, flat;
  GLint flat_projection = -1;
  GLint projection = -1;
  GLint texture_unit = -1;
  Mesh world, screen, quads;
  GLuint texture = 0, fbo = 0;
  // Members rather than locals so that clearing them in LayOver keeps their storage for the next
  // call.
  std::vector<ImDrawVert> quad_vertices;
  std::vector<ImDrawIdx> quad_indices;

  ~Gpu() {
    world.Destroy();
    screen.Destroy();
    quads.Destroy();
    if (fbo) gl::DeleteFramebuffers(1, &fbo);
    if (texture) gl::DeleteTextures(1, &texture);
  }

  // The commands of `list` as ImGui's own backend draws them (the same scissors, the same
  // triangles), each clipped to `limit` (framebuffer pixels) as well; only the indices in
  // [first, last) (all by default).
  void Draw(Mesh& mesh, const ImDrawList& list, PixelBox limit, int fb_h, float scale,
            unsigned int first = 0, unsigned int last = ~0u) {
    gl::BindVertexArray(mesh.vao);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      // Lets one command be shared between two passes: with indices 300 to 900 and a split at 600,
      // the first pass draws 300 to 600 and the second 600 to 900.
      const unsigned int from = std::max(cmd.IdxOffset, first);
      const unsigned int to = std::min(cmd.IdxOffset + cmd.ElemCount, last);
      if (to <= from) continue;
      const int x0 = std::max(static_cast<int>(cmd.ClipRect.x * scale), limit.x0);
      const int y0 = std::max(static_cast<int>(cmd.ClipRect.y * scale), limit.y0);
      const int x1 = std::min(static_cast<int>(cmd.ClipRect.z * scale), limit.x1);
      const int y1 = std::min(static_cast<int>(cmd.ClipRect.w * scale), limit.y1);
      // Clipped away entirely; a negative width or height would also be a GL error in Scissor.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL counts rows from the bottom: with fb_h 1080, rows 100 to 300 give y 780 and height 200.
      gl::Scissor(x0, fb_h - y1, x1 - x0, y1 - y0);
      gl::BindTexture(GL_TEXTURE_2D,
                      static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
      mesh.PointAt(cmd.VtxOffset);
      gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), kIndexType,
                       reinterpret_cast<const void*>(from * sizeof(ImDrawIdx)));
    }
  }

  // One quad per box, sampling the picture texel for texel.
  void LayOver(const std::vector<UiBox>& boxes, int fb_w, int fb_h, float scale) {
    quad_vertices.clear();
    quad_indices.clear();
    const float fw = static_cast<float>(fb_w), fh = static_cast<float>(fb_h);
    for (const UiBox& b : boxes) {
      const auto first = static_cast<ImDrawIdx>(quad_vertices.size());
      const float u0 = b.x0 * scale / fw, u1 = b.x1 * scale / fw;
      // The picture's top row is at v = 1, so v runs against y. Box corners are layout pixels,
      // scaled to framebuffer pixels before the division.
      const float v0 = 1 - b.y0 * scale / fh, v1 = 1 - b.y1 * scale / fh;
      // The shader multiplies by the vertex colour, so white leaves the picture's colours as they
      // are.
      constexpr ImU32 kWhite = 0xFFFFFFFF;
      quad_vertices.push_back({{b.x0, b.y0}, {u0, v0}, kWhite});
      quad_vertices.push_back({{b.x1, b.y0}, {u1, v0}, kWhite});
      quad_vertices.push_back({{b.x1, b.y1}, {u1, v1}, kWhite});
      quad_vertices.push_back({{b.x0, b.y1}, {u0, v1}, kWhite});
      // Two triangles per box; the third box starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
      for (int k : {0, 1, 2, 0, 2, 3}) quad_indices.push_back(static_cast<ImDrawIdx>(first + k));
      // 16-bit indices reach 16k quads; a screen of 32-pixel tiles has far fewer runs.
      if (quad_vertices.size() + 4 > 65535) break;
    }
    if (quad_indices.empty()) return;
    quads.Upload(quad_vertices.data(), quad_vertices.size() * sizeof(ImDrawVert),
                 quad_indices.data(), quad_indices.size() * sizeof(ImDrawIdx));
    // Draw leaves the scissor at its last command's clip, which would cut the quads.
    gl::Scissor(0, 0, fb_w, fb_h);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad_indices.size()), kIndexType, nullptr);
  }
};

UiPicture::UiPicture(Log& log) : log_(log) {}
UiPicture::~UiPicture() = default;

bool UiPicture::Ready() {
  // Tested before failed_, because Resize sets that flag too: with the program built, later calls
  // must still get through to draw without the picture.
  if (gpu_) return true;
  if (failed_) return false;
  auto gpu = std::make_unique<Gpu>();
  if (!gpu->program.Build(log_, "interface", kVertex, kFragment)) {
    // Remembered so that a failing build is not tried again on every call.
    failed_ = true;
    return false;
  }
  gpu->projection = gpu->program.Uniform("u_projection");
  // Optional: Present checks flat.id() and otherwise stays with the textured program.
  if (gpu->flat.Build(log_, "interface_flat", kVertex, kFlatFragment)) {
    gpu->flat_projection = gpu->flat.Uniform("u_projection");
  }
  gpu->texture_unit = gpu->program.Uniform("u_texture");
  gpu->world.Create();
  gpu->screen.Create();
  gpu->quads.Create();
  gl::GenTextures(1, &gpu->texture);
  gl::GenFramebuffers(1, &gpu->fbo);
  // Handed over last, so a non-null gpu_ means every object in it has been created.
  gpu_ = std::move(gpu);
  return true;
}

void UiPicture::Resize(int fb_w, int fb_h) {
  w_ = fb_w;
  h_ = fb_h;
  valid_ = false;
  gl::BindTexture(GL_TEXTURE_2D, gpu_->texture);
  // A null source allocates storage with undefined contents, hence valid_ is cleared and the next
  // refresh covers the whole picture.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fb_w, fb_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The picture is copied pixel for pixel, so no smoothing is wanted. It has no mipmaps either,
  // and GL's default minifying filter would leave the texture incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::BindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu_->texture, 0);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log_.Error("the interface's picture cannot be drawn into; drawing it straight");
    failed_ = true;
  }
}

void UiPicture::Present(const ImDrawList& world, const ImDrawList& screen, const UiListEnd& on_top,
                        bool keep, const UiBox& changed, const std::vector<UiBox>& covered,
                        int fb_w, int fb_h, float scale) {
  if (fb_w <= 0 || fb_h <= 0 || !Ready()) return;
  // Read before Resize or the refresh binds another framebuffer; the target need not be 0.
  GLint target = 0;
  gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const auto target_fbo = static_cast<GLuint>(target);
  // ImGui's render state: blended, scissored, no depth, no culling.
  gl::Viewport(0, 0, fb_w, fb_h);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_STENCIL_TEST);
  gl::Enable(GL_BLEND);
  gl::Enable(GL_SCISSOR_TEST);
  gl::BlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so the cleared picture gathers true coverage. White at alpha 0.5 is
  // stored as colour 0.5, alpha 0.5; laid over a background of 0.2 with factor ONE it gives 0.5 +
  // 0.2 * 0.5 = 0.6, the same as drawing it directly.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gpu_->program.Use();
  gl::ActiveTexture(GL_TEXTURE0);
  gl::Uniform1i(gpu_->texture_unit, 0);
  const float w = static_cast<float>(fb_w) / scale, h = static_cast<float>(fb_h) / scale;
  // Column by column: layout x 0..w maps to -1..1 and y 0..h to 1..-1. For 1920x1080 at scale 2, w
  // is 960 and h 540, so (480, 270) lands in the centre.
  const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  gl::UniformMatrix4fv(gpu_->projection, 1, GL_FALSE, projection);
  const PixelBox whole{0, 0, fb_w, fb_h};

  // Drawn first so that the interface covers it, and on every call, since it is not part of the
  // picture.
  if (world.VtxBuffer.Size > 0) {
    gpu_->world.Upload(world);
    gpu_->Draw(gpu_->world, world, whole, fb_h, scale);
  }
  if (keep && !failed_ && (w_ != fb_w || h_ != fb_h)) Resize(fb_w, fb_h);
  if (!keep || failed_) {
    // The picture misses this call's changes, so the next kept call must redraw all of it.
    valid_ = false;
    if (screen.VtxBuffer.Size > 0) {
      gpu_->screen.Upload(screen);
      gpu_->Draw(gpu_->screen, screen, whole, fb_h, scale);
    }
  } else {
    // The changed box is relative to the picture's last contents, so it counts only while those
    // are valid.
    const PixelBox redo = valid_ ? ToPixels(changed, scale, fb_w, fb_h) : whole;
    const auto split =
        static_cast<unsigned int>(std::clamp(on_top.indices, 0, screen.IdxBuffer.Size));
    const bool any_on_top = split < static_cast<unsigned int>(screen.IdxBuffer.Size);
    if (redo.x1 > redo.x0 && redo.y1 > redo.y0) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, gpu_->fbo);
      // Clear obeys the scissor, so only the box to redo is erased. Without erasing, translucent
      // shapes would blend over their earlier selves and grow denser.
      gl::Scissor(redo.x0, fb_h - redo.y1, redo.x1 - redo.x0, redo.y1 - redo.y0);
      gl::ClearColor(0, 0, 0, 0);
      gl::Clear(GL_COLOR_BUFFER_BIT);
      if (screen.VtxBuffer.Size > 0) {
        // Uploads the whole list, including the part on top, so the last Draw needs no upload of
        // its own.
        gpu_->screen.Upload(screen);
        gpu_->Draw(gpu_->screen, screen, redo, fb_h, scale, 0, split);
      }
      gl::BindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    } else if (any_on_top) {
      // Nothing to redo, so only the vertices and indices of the part on top are sent.
      gpu_->screen.Upload(
          screen, {std::clamp(on_top.vertices, 0, screen.VtxBuffer.Size), static_cast<int>(split)});
    }
    valid_ = true;
    // The picture holds colours already multiplied by their coverage.
    gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gpu_->LayOver(covered, fb_w, fb_h, scale);
    if (any_on_top) {
      if (gpu_->flat.id() && PlainColour(screen, std::max(on_top.vertices, 0), split)) {
        gpu_->flat.Use();
        gl::UniformMatrix4fv(gpu_->flat_projection, 1, GL_FALSE, projection);
      }
      // These vertices carry plain colours, not ones multiplied by coverage, so the first blend
      // factors return.
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gpu_->Draw(gpu_->screen, screen, whole, fb_h, scale, split);
    }
  }
  // Only the framebuffer binding is put back as it was; depth test, culling and stencil stay off
  // and the viewport stays changed.
  gl::Disable(GL_BLEND);
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target_fbo);
}

}  // namespace zv
