// The navigation mesh: built with Recast from the walkable geometry a scene hands over
// (triangles tagged with an area: 1 for where people walk, 2 for roads, 0 for solid things
// such as buildings that nobody walks on), tiled, kept by Detour. Queries sample the nearest
// mesh point within a radius, restricted to an area mask (bit k stands for area k + 1, so
// mask 1 is the walking area alone and roads are left out). A mesh can be saved to a file under a
// key (a hash of the geometry and the build settings) and loaded back; a missing, stale or damaged
// file loads as nothing, never as a wrong mesh.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace zv {

class Log;

enum NavArea : uint8_t { kNavSolid = 0, kNavWalk = 1, kNavRoad = 2 };
inline constexpr uint16_t kNavMaskWalk = 1;  // area 1 only
inline constexpr uint16_t kNavMaskAll = 0xffff;

// Triangles in world space (x, y, z per vertex, three indices per triangle), one area each.
struct NavGeometry {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<uint8_t> areas;

  // A flat or sloping quad a-b-c-d (either winding).
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, uint8_t area);
  // A solid box standing on `base_y` (a building): nothing under or in it is walkable, and
  // walkers keep their radius off its walls.
  void AddBox(Vec2 centre, Vec2 half, float yaw_degrees, float base_y, float height);

  // Gives the surface inside a box (between `y_min` and `y_max` over the footprint) another
  // area after it is laid: a zebra crossing made walkable over a road.
  void MarkBox(Vec2 centre, Vec2 half, float yaw_degrees, float y_min, float y_max, uint8_t area);

  struct Solid {
    float corners[8];  // four (x, z) corners of a convex footprint
    float y_min, y_max;
  };
  std::vector<Solid> solids;
  std::vector<Solid> marks;  // applied before the solids, each with its area below
  std::vector<uint8_t> mark_areas;
  size_t triangle_count() const { return areas.size(); }
};

struct NavBuildSettings {
  float cell_size = 0.3f;
  float cell_height = 0.2f;
  float agent_height = 1.8f;
  float agent_radius = 0.3f;
  float agent_climb = 0.45f;
  float max_slope_degrees = 40;
  int tile_cells = 128;  // tile edge in cells
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                        Log& log);
  // Nothing when the file is missing, was saved under another key, or does not read whole.
  static std::unique_ptr<NavMesh> Load(const std::filesystem::path& file, uint64_t key);
  bool Save(const std::filesystem::path& file, uint64_t key) const;
  // The key of a geometry built with these settings.
  static uint64_t Key(const NavGeometry& geometry, const NavBuildSettings& s);

  // Every vertex of the mesh's polygons (x, y, z), a view kept by the mesh.
  std::span<const Vec3> vertices() const { return vertices_; }
  int tile_count() const;
  int polygon_count() const;

  // The nearest point on a polygon of the masked areas within `radius` of `near`.
  bool SamplePosition(Vec3 near, float radius, uint16_t area_mask, Vec3* out) const;

  dtNavMesh* detour() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  float agent_radius() const { return agent_radius_; }

 private:
  NavMesh() = default;
  bool Init(float agent_radius);
  void CollectVertices();

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  float agent_radius_ = 0.3f;
  std::vector<Vec3> vertices_;
};

}  // namespace zv
