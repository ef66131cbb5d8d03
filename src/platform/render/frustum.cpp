/*
 * Takes the planes from sums and differences of the clip matrix's rows, normals pointing inward,
 * and rejects a shape once it lies wholly behind one of them.
 */
#include "platform/render/frustum.h"

namespace zv {

Frustum::Frustum(const Mat4& m) {
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Unit normals make the plane test a distance, which Intersects compares with the sphere's
  // radius.
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::Intersects(const Vec4& s) const {
  for (const Vec4& p : planes_) {
    if (glm::dot(Vec3(p), Vec3(s)) + p.w < -s.w) return false;
  }
  return true;
}

bool Frustum::IntersectsBox(const Vec3& lo, const Vec3& hi) const {
  for (const Vec4& p : planes_) {
    // The box's corner furthest along the plane's normal.
    const Vec3 far(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace zv
