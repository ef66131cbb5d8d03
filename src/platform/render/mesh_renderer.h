// Draws a mesh at its object's transform with a material. Visibility to the cameras is
// answered by the Graphics service, windowed or headless, for the renderer asked about, so
// game logic can ask isVisible() without a GPU.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace zv {

class Graphics;
class RendererGrid;

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  // At most this many point lamps light one renderer (the ones nearest the eye).
  static constexpr int kMaxObjectLamps = 4;

  MeshPtr mesh;
  MaterialPtr shared_material;
  bool cast_shadows = true;
  // Never moves after the scene is built: its world matrix is computed once.
  bool is_static = false;

  // The renderer's own material: copied from the shared one on first use, so changing it
  // changes only this renderer.
  Material& material();
  bool has_instanced_material() const { return instanced_; }
  const Material* active_material() const { return shared_material.get(); }

  // Seen by at least one enabled camera (the cameras as they stood at the first question
  // this frame).
  bool isVisible() const;

  // World matrix and world-space bounding sphere, cached for static renderers once and for
  // moving ones until their object or one above it moves.
  const Mat4& WorldMatrix();
  Vec4 WorldSphere();  // xyz centre, w radius

  void Awake() override;
  void OnDestroy() override;
  // Hidden or disabled renderers leave the service's lists, so culling never walks them.
  void OnActiveAndEnabledChanged() override;

 private:
  friend class Graphics;
  friend class RendererGrid;
  static constexpr int32_t kNoCell = -1;
  static constexpr int32_t kLargeCell = -2;
  Graphics* graphics_ = nullptr;  // set while registered
  // Where the service keeps it: a list (moving renderers, and static ones waiting for their
  // first cull) at `registered_at_`, or a cell of the static grid.
  enum class Kept : uint8_t { kNowhere, kJoining, kMoving, kGrid } kept_ = Kept::kNowhere;
  size_t registered_at_ = 0;
  bool joined_before_ = false;  // shown again after hiding, it is no newcomer
  int32_t grid_cell_ = kNoCell;
  uint32_t grid_slot_ = 0;
  // The frame's lamps that reach it (indices into the service's frame lamps, nearest the eye
  // first), valid while `lamp_stamp_` is the service's lamp stamp.
  uint64_t lamp_stamp_ = 0;
  uint8_t lamp_count_ = 0;
  uint8_t lamps_[kMaxObjectLamps] = {};
  bool instanced_ = false;
  bool matrix_cached_ = false;
  uint64_t matrix_stamp_ = 0;  // the chain version `world_` was worked out at (moving ones)
  Mat4 world_{1.0f};
};

}  // namespace zv
