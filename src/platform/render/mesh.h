// Meshes built in code: flat-shaded triangles with a per-vertex colour, kept on the CPU so
// headless runs and tests have the same data as windowed ones. The GL renderer uploads a
// mesh lazily the first time a camera sees it. Meshes are shared (many renderers draw one).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
};

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

uint32_t PackColor(const Color& c);

class Mesh {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  const Bounds& bounds() const { return bounds_; }
  void RecomputeBounds();
  size_t triangle_count() const { return indices.size() / 3; }

 private:
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Appends flat-shaded primitives to a mesh. Every face is given with the direction it faces
// outward; the builder orders its corners to match, so callers never think about winding.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = {});

  MeshBuilder& Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 outward);
  MeshBuilder& Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec3 outward);
  // An axis-aligned box around `center`, optionally turned about y by `yaw` degrees.
  MeshBuilder& Box(Vec3 center, Vec3 size, Color color, float yaw = 0);
  // A box whose faces get their own colours: sides, top, bottom.
  MeshBuilder& Box(Vec3 center, Vec3 size, Color sides, Color top, Color bottom);
  // An upright prism with `segments` sides standing on `base`.
  MeshBuilder& Cylinder(Vec3 base, float radius, float height, int segments, Color color);
  // A prism lying along x (wheels, axles), centred at `center`.
  MeshBuilder& CylinderX(Vec3 center, float radius, float width, int segments, Color side,
                         Color cap);
  MeshBuilder& Cone(Vec3 base, float radius, float height, int segments, Color color);
  // A low-poly ball (two cones of latitude bands).
  MeshBuilder& Ball(Vec3 center, float radius, int segments, Color color);
  // A gable roof over a box footprint: ridge along z, or along x.
  MeshBuilder& GableRoof(Vec3 base_center, Vec3 size, Color roof, Color gable,
                         bool ridge_along_x = false);
  // A flat quad facing up (ground, roads, markings).
  MeshBuilder& FlatRect(Vec2 min, Vec2 max, float y, Color color);

  MeshPtr Build();
  Mesh& mesh() { return *mesh_; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace zv
