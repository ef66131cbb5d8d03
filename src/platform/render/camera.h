// A view of the scene. Perspective or orthographic, with a normalised viewport rectangle on
// the screen, a layer mask and per-layer cull distances (0 means the far clip). Cameras draw
// in order of depth; a higher depth draws on top.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  static constexpr int kLayers = 32;

  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  bool orthographic = false;
  float orthographic_size = 5;  // half the view's height in metres
  uint32_t culling_mask = 0xffffffffu;
  std::array<float, kLayers> layer_cull_distances{};
  int depth = 0;
  Vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, origin bottom left
  bool clear_to_sky = true;   // false: clears to `background`
  Color background{0.1f, 0.12f, 0.16f, 1};

  bool SeesLayer(int layer) const {
    return layer >= 0 && layer < kLayers && (culling_mask >> layer & 1u) != 0;
  }
  // The distance beyond which objects of `layer` are not drawn (the draw distance caps it).
  float CullDistance(int layer, float draw_distance) const;

  // GL-style clip matrices for this camera (engine space in, clip space out).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect, float draw_distance) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace zv
