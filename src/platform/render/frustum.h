// The six planes of a view volume, extracted from a clip matrix, for sphere and box tests.
#pragma once

#include <array>

#include "platform/engine/math.h"

namespace zv {

class Frustum {
 public:
  explicit Frustum(const Mat4& clip);
  // True when the sphere (xyz centre, w radius) touches the volume.
  bool Intersects(const Vec4& sphere) const;
  // True when the axis-aligned box may touch the volume (never false for one that does).
  bool IntersectsBox(const Vec3& lo, const Vec3& hi) const;

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace zv
