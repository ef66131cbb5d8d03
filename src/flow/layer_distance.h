// Layer_Distance: per-layer drawing distances for the camera on the same object, so small
// things stop being drawn long before buildings do. The table is applied on the first
// frame and again every frame (a copy of 32 floats), so a change to it shows at once.
#pragma once

#include <array>

#include "platform/engine/component.h"

namespace zv::game {

class Layer_Distance : public Component {
 public:
  static constexpr const char* kTypeName = "Layer_Distance";
  const FieldTable* readable_fields() const override;
  static constexpr int kLayers = 32;

  // Metres by layer number; 0 draws the layer out to the camera's far plane.
  std::array<float, kLayers> distances{};

  void Start() override;
  void Update() override;

 private:
  void Apply();
};

}  // namespace zv::game
