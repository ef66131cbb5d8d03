/*
 * Builds flat-shaded meshes on the CPU out of simple solids. The solids are broken down into calls
 * to Quad and Triangle, which alone append vertices and indices, and which turn each face to agree
 * with the outward direction passed in. Faces share no vertices, so each keeps its own normal and
 * colour. Bounds are not kept up to date while shapes are added; Build works them out at the end.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {
// Clamping comes first because a value outside 0 to 1 would wrap in the cast; 0.5 gives 127.5,
// which rounds to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
constexpr float kTau = 6.28318530718f;
}  // namespace

uint32_t PackColor(const Color& c) {
  // Each channel is widened to 32 bits unsigned before its shift, so alpha can reach the top byte.
  // Colour (1, 0.5, 0, 1) packs to 0xFF0080FF.
  return uint32_t{Channel(c.r)} | uint32_t{Channel(c.g)} << 8 | uint32_t{Channel(c.b)} << 16 |
         uint32_t{Channel(c.a)} << 24;
}

void Mesh::RecomputeBounds() {
  // Without this exit an empty mesh would keep the inverted starting box below, with its minimum
  // above its maximum.
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo(std::numeric_limits<float>::max());
  Vec3 hi(-std::numeric_limits<float>::max());
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = {lo, hi};
}

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) {
  mesh_->name = std::move(name);
}

MeshBuilder& MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 outward) {
  Vec3 n = glm::cross(b - a, c - a);
  // The cross product follows the corner order, so a negative dot means the face looks inward.
  // Swapping two corners reverses the order, and the normal must flip with it.
  if (glm::dot(n, outward) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const float len = glm::length(n);
  // A triangle without area has no direction to normalise; it is still added, with an upward
  // normal instead of a division by zero.
  n = len > 0 ? n / len : kVecUp;
  const uint32_t packed = PackColor(color);
  const auto base = static_cast<uint32_t>(mesh_->vertices.size());
  for (const Vec3& p : {a, b, c}) mesh_->vertices.push_back({p, n, packed});
  for (uint32_t i = 0; i < 3; ++i) mesh_->indices.push_back(base + i);
  return *this;
}

// The normal comes from a, b and c alone, so the four corners must lie in one plane and follow the
// outline.
MeshBuilder& MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec3 outward) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, outward) < 0) {
    // Exchanging b and d walks the same outline backwards and leaves the a to c diagonal in place.
    std::swap(b, d);
    n = -n;
  }
  const float len = glm::length(n);
  n = len > 0 ? n / len : kVecUp;
  const uint32_t packed = PackColor(color);
  const auto base = static_cast<uint32_t>(mesh_->vertices.size());
  for (const Vec3& p : {a, b, c, d}) mesh_->vertices.push_back({p, n, packed});
  // Two triangles share the a to c diagonal and run the same way round. The indices count from the
  // mesh size before this face's four vertices.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->indices.push_back(base + i);
  return *this;
}

MeshBuilder& MeshBuilder::Box(Vec3 center, Vec3 size, Color color, float yaw) {
  const Quat q = EulerToQuat({0, yaw, 0});
  const Vec3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) {
    // Scales a corner of the unit cube by the half size before turning it, so yaw acts about the
    // box's own centre.
    return center + q * Vec3(x * h.x, y * h.y, z * h.z);
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vec3 dir(0);
      dir[axis] = s;
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      Vec3 p[4];
      // These signs step around the face's outline, as Quad requires; pairing them in another
      // order could cross the edges.
      const float us[4] = {-1, 1, 1, -1};
      const float vs[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        Vec3 c(0);
        c[axis] = s;
        c[u] = us[i];
        c[v] = vs[i];
        p[i] = corner(c.x, c.y, c.z);
      }
      Quad(p[0], p[1], p[2], p[3], color, q * dir);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Box(Vec3 center, Vec3 size, Color sides, Color top, Color bottom) {
  const Vec3 h = size * 0.5f;
  const Vec3 lo = center - h;
  const Vec3 hi = center + h;
  Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, top, kVecUp);
  Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, bottom,
       -kVecUp);
  Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, sides,
       -kVecForward);
  Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, sides,
       kVecForward);
  Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, sides,
       -kVecRight);
  Quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, sides,
       kVecRight);
  return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 base, float radius, float height, int segments,
                                   Color color) {
  const Vec3 up(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * i / segments;
    const float a1 = kTau * (i + 1) / segments;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0));
    const Vec3 d1(std::cos(a1), 0, std::sin(a1));
    const Vec3 p0 = base + d0 * radius;
    const Vec3 p1 = base + d1 * radius;
    // The sum of the two rim directions points out through the middle of the side. With 8 segments
    // the whole prism takes 80 vertices and 96 indices, both caps included.
    Quad(p0, p1, p1 + up, p0 + up, color, d0 + d1);
    Triangle(base + up, p0 + up, p1 + up, color, kVecUp);
    Triangle(base, p0, p1, color, -kVecUp);
  }
  return *this;
}

MeshBuilder& MeshBuilder::CylinderX(Vec3 center, float radius, float width, int segments,
                                    Color side, Color cap) {
  // The circle lies in the y-z plane and is pushed half the width each way along x, so a width of
  // 0.2 spans 0.1 on either side of the centre.
  const Vec3 half(width * 0.5f, 0, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * i / segments;
    const float a1 = kTau * (i + 1) / segments;
    const Vec3 d0(0, std::cos(a0), std::sin(a0));
    const Vec3 d1(0, std::cos(a1), std::sin(a1));
    const Vec3 p0 = center + d0 * radius;
    const Vec3 p1 = center + d1 * radius;
    Quad(p0 - half, p1 - half, p1 + half, p0 + half, side, d0 + d1);
    Triangle(center + half, p0 + half, p1 + half, cap, kVecRight);
    Triangle(center - half, p0 - half, p1 - half, cap, -kVecRight);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Cone(Vec3 base, float radius, float height, int segments, Color color) {
  const Vec3 tip = base + Vec3(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * i / segments;
    const float a1 = kTau * (i + 1) / segments;
    const Vec3 p0 = base + Vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    const Vec3 p1 = base + Vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    const Vec3 mid = (p0 + p1) * 0.5f - base;
    // The upward part tilts the direction to match the slope: radius 1 and height 2 give about 1
    // out and 0.5 up, at right angles to the side. The lower limit on height avoids dividing by
    // zero for a flat cone.
    Triangle(p0, p1, tip, color, mid + Vec3(0, radius * radius / std::max(height, 0.01f), 0));
    Triangle(base, p0, p1, color, -kVecUp);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Ball(Vec3 center, float radius, int segments, Color color) {
  // At least two rings are needed, since the bottom and top ones are each closed in their own way.
  // Eight segments give four rings of 45 degrees.
  const int rings = std::max(2, segments / 2);
  for (int r = 0; r < rings; ++r) {
    const float t0 = glm::pi<float>() * r / rings - glm::half_pi<float>();
    const float t1 = glm::pi<float>() * (r + 1) / rings - glm::half_pi<float>();
    for (int i = 0; i < segments; ++i) {
      const float a0 = kTau * i / segments;
      const float a1 = kTau * (i + 1) / segments;
      auto at = [&](float t, float a) {
        return center +
               Vec3(std::cos(t) * std::cos(a), std::sin(t), std::cos(t) * std::sin(a)) * radius;
      };
      const Vec3 p00 = at(t0, a0), p01 = at(t0, a1), p10 = at(t1, a0), p11 = at(t1, a1);
      const Vec3 out = (p00 + p01 + p10 + p11) * 0.25f - center;
      // At a pole two of the four corners fall together, so the end rings use one triangle per
      // segment where a quad would have a collapsed half.
      if (r == 0) {
        Triangle(p00, p10, p11, color, out);
      } else if (r == rings - 1) {
        Triangle(p00, p01, p10, color, out);
      } else {
        Quad(p00, p01, p11, p10, color, out);
      }
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::GableRoof(Vec3 base_center, Vec3 size, Color roof, Color gable,
                                    bool ridge_along_x) {
  // Built with the ridge along z in (a, b) = (x, z), or with the axes swapped.
  auto P = [&](float a, float y, float b) {
    // Swapping the axes mirrors the shape and so reverses every corner order; the outward
    // directions, mapped the same way by D, let the faces still come out right.
    return ridge_along_x ? base_center + Vec3(b, y, a) : base_center + Vec3(a, y, b);
  };
  auto D = [&](float a, float y, float b) { return ridge_along_x ? Vec3(b, y, a) : Vec3(a, y, b); };
  const float ha = (ridge_along_x ? size.z : size.x) * 0.5f;
  const float hb = (ridge_along_x ? size.x : size.z) * 0.5f;
  const float hy = size.y;
  const Vec3 ridge0 = P(0, hy, -hb), ridge1 = P(0, hy, hb);
  const Vec3 l0 = P(-ha, 0, -hb), l1 = P(-ha, 0, hb), r0 = P(ha, 0, -hb), r1 = P(ha, 0, hb);
  // The direction is the slope's edge turned by a right angle: size (6, 2, 10) gives ha 3 and hy
  // 2, so the edge (3, 2) yields (-2, 3). The underside gets no face.
  Quad(l0, l1, ridge1, ridge0, roof, D(-hy, ha, 0));
  Quad(r0, r1, ridge1, ridge0, roof, D(hy, ha, 0));
  Triangle(l0, r0, ridge0, gable, D(0, 0, -1));
  Triangle(l1, r1, ridge1, gable, D(0, 0, 1));
  return *this;
}

// The y of each Vec2 is used as world z, while the height comes from the separate y.
MeshBuilder& MeshBuilder::FlatRect(Vec2 min, Vec2 max, float y, Color color) {
  return Quad({min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y}, color,
              kVecUp);
}

// Hands out the builder's own mesh, not a copy: shapes added later also appear in it, but its
// bounds stay behind until Build runs again.
MeshPtr MeshBuilder::Build() {
  mesh_->RecomputeBounds();
  return mesh_;
}

}  // namespace zv
