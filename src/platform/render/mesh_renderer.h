// Draws a mesh at its object's transform with a material. Visibility to the cameras is
// computed by the Graphics service, windowed or headless, when it is first asked for in a
// frame, so game logic can ask isVisible() without a GPU.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace zv {

class Graphics;

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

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

  // Seen by at least one enabled camera, as of the first question this frame.
  bool isVisible() const;
  void set_visible(bool v) { visible_ = v; }

  // World matrix and world-space bounding sphere, cached for static renderers.
  const Mat4& WorldMatrix();
  Vec4 WorldSphere();  // xyz centre, w radius

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Graphics;
  Graphics* graphics_ = nullptr;  // set while registered
  size_t registered_at_ = 0;      // index in the service's list while registered
  bool visible_ = false;
  bool instanced_ = false;
  bool matrix_cached_ = false;
  Mat4 world_{1.0f};
};

}  // namespace zv
