// Lights: one directional sun (the brightest enabled directional light) and point lamps for
// interiors and street lamps. The ambient colour lives in the Graphics service's settings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class MeshRenderer;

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

 private:
  friend class Graphics;
  // The static renderers this lamp reaches, worked out by the Graphics service from its grid
  // for the place and range below; stale once the lamp moves or the grid changes.
  std::vector<zv::MeshRenderer*> reach_;
  Vec4 reach_sphere_{0, 0, 0, -1};
  uint64_t reach_version_ = 0;
};

}  // namespace zv
