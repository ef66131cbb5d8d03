// The six planes of a view volume, extracted from a clip matrix, for sphere tests.
#pragma once

#include <array>

#include "platform/engine/math.h"

namespace zv {

class Frustum {
 public:
  explicit Frustum(const Mat4& clip);
  // True when the sphere (xyz centre, w radius) touches the volume.
  bool Intersects(const Vec4& sphere) const;

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace zv
