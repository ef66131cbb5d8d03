// Lights: one directional sun (the brightest enabled directional light) and point lamps for
// interiors and street lamps. The ambient colour lives in the Graphics service's settings.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";
  enum class Type { kDirectional, kPoint };

  Type type = Type::kPoint;
  Color color{1, 0.95f, 0.85f, 1};
  float intensity = 1;
  float range = 10;  // point lamps: light reaches zero at this distance

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace zv
