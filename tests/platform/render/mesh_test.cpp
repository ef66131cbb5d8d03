// Meshes built in code face outward and know their bounds.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Every triangle's winding agrees with its normal, and the normal points away from `inside`.
void ExpectOutward(const Mesh& m, Vec3 inside) {
  // Indices come in threes, so a remainder would make the last pass of the loop read past the end
  // of the list.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    // The cross product's direction follows the vertex order. Its length does not matter, since
    // only the sign of the dot product is tested.
    const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(n, a.normal), 0) << "triangle " << i / 3;
    const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
    EXPECT_GT(glm::dot(a.normal, centre - inside), 0) << "triangle " << i / 3;
  }
}

TEST(MeshTest, ShapesFaceOutward) {
  ExpectOutward(*MeshBuilder().Box({1, 2, 3}, {2, 4, 6}, {1, 1, 1, 1}).Build(), {1, 2, 3});
  ExpectOutward(*MeshBuilder().Box({0, 0, 0}, {2, 1, 3}, {1, 1, 1, 1}, 30).Build(), {0, 0, 0});
  // The inside point must lie strictly inside: seen from a point in the plane of a cap, that cap's
  // dot product would be 0 and fail.
  ExpectOutward(*MeshBuilder().Cylinder({0, 0, 0}, 1, 2, 8, {1, 1, 1, 1}).Build(), {0, 1, 0});
  ExpectOutward(
      *MeshBuilder().CylinderX({0, 0, 0}, 0.4f, 0.3f, 10, {1, 1, 1, 1}, {1, 1, 1, 1}).Build(),
      {0, 0, 0});
  ExpectOutward(*MeshBuilder().Ball({0, 5, 0}, 2, 8, {1, 1, 1, 1}).Build(), {0, 5, 0});
  ExpectOutward(*MeshBuilder().Cone({0, 0, 0}, 1, 3, 7, {1, 1, 1, 1}).Build(), {0, 0.5f, 0});
  ExpectOutward(
      *MeshBuilder().GableRoof({0, 0, 0}, {4, 2, 6}, {1, 1, 1, 1}, {1, 1, 1, 1}, true).Build(),
      {0, 0.3f, 0});
}

TEST(MeshTest, BoundsAndColours) {
  auto m = MeshBuilder("b").Box({0, 1, 0}, {2, 2, 4}, {1, 0, 0, 1}).Build();
  // Six faces of four corners make 24: the corners are not shared, because each face needs its own
  // normal.
  EXPECT_EQ(m->vertices.size(), 24u);
  EXPECT_EQ(m->triangle_count(), 12u);
  // Centre (0, 1, 0) less half the size (1, 1, 2) gives (-1, 0, -2).
  EXPECT_EQ(m->bounds().min, Vec3(-1, 0, -2));
  EXPECT_EQ(m->bounds().max, Vec3(1, 2, 2));
  EXPECT_EQ(m->vertices[0].color, 0xff0000ffu);
}

}  // namespace
}  // namespace zv
